// The MIDI synthesiser's stream, read as mpv reads it: a WAV header, then the song
// and its last notes' release, at a level near that of other sound, and then its end.
#include "sound/midi_synth.h"

#include "sound/generated_media.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>

#include <cmath>
#include <cstring>
#include <vector>

namespace ss {
namespace {

struct Rendered {
    std::string header;
    std::vector<int16_t> samples;  // interleaved stereo
    double Seconds() const { return double(samples.size()) / kMidiChannels / kMidiSampleRate; }
};

// Reads the whole stream in the odd-sized pieces a reader may ask for.
Rendered ReadAll(MidiSynth& synth) {
    std::string bytes;
    std::vector<char> buffer(5000);
    for (int64_t got; (got = synth.Read(buffer.data(), buffer.size() - 3)) > 0;)
        bytes.append(buffer.data(), size_t(got));
    Rendered rendered{bytes.substr(0, 44), {}};
    rendered.samples.resize((bytes.size() - 44) / 2);
    std::memcpy(rendered.samples.data(), bytes.data() + 44, rendered.samples.size() * 2);
    return rendered;
}

TEST(MidiSynthTest, ASongEndsSoonAfterItsLastNoteFades) {
    QTemporaryDir dir;
    struct Case {
        const char* name;
        double seconds;
        std::string path;
    } cases[] = {
        {"one note", 0.4, test::WriteMidi(dir.filePath("note.mid").toStdString(), 0.4)},
        {"chords and drums", 2.0, test::WriteMidiSong(dir.filePath("song.mid").toStdString(), 2.0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto synth = MidiSynth::Open(c.path, FindSoundFont());
        ASSERT_TRUE(synth);
        const Rendered rendered = ReadAll(*synth);
        EXPECT_EQ(rendered.header.substr(0, 4), "RIFF");
        EXPECT_EQ(rendered.header.substr(8, 8), "WAVEfmt ");
        EXPECT_EQ(rendered.header.substr(36, 4), "data");
        // FluidSynth itself calls a song done two seconds after its last event.
        EXPECT_GE(rendered.Seconds(), c.seconds);
        EXPECT_LE(rendered.Seconds(), c.seconds + 0.6) << "the tail after the last note";
        int peak = 0;
        for (const int16_t s : rendered.samples) peak = std::max(peak, std::abs(int(s)));
        const double dbfs = 20 * std::log10(peak / 32767.0);
        EXPECT_GE(dbfs, -15) << "near the level of other sound";
        EXPECT_LT(peak, 32767) << "not clipped";
        int last = 0;
        for (size_t i = rendered.samples.size() > 4410 ? rendered.samples.size() - 4410 : 0;
             i < rendered.samples.size(); ++i)
            last = std::max(last, std::abs(int(rendered.samples[i])));
        EXPECT_LT(last, 100) << "it ends once the sound has faded";
    }
}

}  // namespace
}  // namespace ss
