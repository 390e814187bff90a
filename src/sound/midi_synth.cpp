#include "sound/midi_synth.h"

#include <fluidsynth.h>

#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace ss {

namespace {

// Debian's General MIDI fonts, the small default first.
constexpr const char* kSoundFonts[] = {
    "/usr/share/sounds/sf2/default-GM.sf2",        "/usr/share/sounds/sf2/TimGM6mb.sf2",
    "/usr/share/sounds/sf3/default-GM.sf3",        "/usr/share/sounds/sf2/FluidR3_GM.sf2",
    "/usr/share/sounds/sf3/MuseScore_General.sf3",
};

// Once the song's last event has passed, its notes are released and get this long to
// fade; the song is over as soon as kQuietFrames in a row stay below kQuietLevel.
constexpr int64_t kMaxTailFrames = 2 * kMidiSampleRate;
constexpr int64_t kQuietFrames = kMidiSampleRate / 20;
constexpr int kQuietLevel = 64;  // of 32767: -54 dBFS
// Blocks are rendered this small, so the end of the song is found to within one.
constexpr int64_t kBlockFrames = 1024;
// FluidSynth's default gain (0.2) leaves a single piano note near -20 dBFS, far
// below other sound at full scale; ordinary songs come to a few dB below it.
constexpr double kGain = 1.6;
constexpr int kWavHeaderBytes = 44;

void SilenceFluidSynthLog() {
    static std::once_flag once;
    std::call_once(once, [] {
        for (int level = FLUID_PANIC; level < LAST_LOG_LEVEL; ++level) {
            fluid_set_log_function(level, nullptr, nullptr);
        }
    });
}

// The Standard MIDI File inside `bytes`: the bytes themselves, or the "data" chunk of a
// RIFF RMID file.
QByteArray StandardMidiFile(const QByteArray& bytes) {
    if (!bytes.startsWith("RIFF") || bytes.size() < 12 || bytes.mid(8, 4) != "RMID") {
        return bytes;
    }
    qsizetype at = 12;
    while (at + 8 <= bytes.size()) {
        const auto size = qFromLittleEndian<quint32>(bytes.constData() + at + 4);
        if (bytes.mid(at, 4) == "data") {
            return bytes.mid(at + 8, qsizetype(size));
        }
        at += 8 + qsizetype(size) + (size & 1);
    }
    return {};
}

// Every track the header promises is there in full, so a cut file is refused
// instead of playing as a moment of silence.
bool IsCompleteSong(const QByteArray& song) {
    if (song.size() < 14 || !song.startsWith("MThd") ||
        qFromBigEndian<quint32>(song.constData() + 4) != 6) {
        return false;
    }
    const int tracks = qFromBigEndian<quint16>(song.constData() + 10);
    int found = 0;
    for (qsizetype at = 14; at + 8 <= song.size();) {
        const qsizetype size = qFromBigEndian<quint32>(song.constData() + at + 4);
        if (size > song.size() - at - 8) return false;
        if (song.mid(at, 4) == "MTrk") ++found;
        at += 8 + size;
    }
    return tracks > 0 && found >= tracks;
}

// A RIFF WAVE header for 16-bit PCM of the synth's rate and channels whose length is
// not known yet: the largest one it can name, so the reader takes the data up to the
// end of the stream.
QByteArray WavHeader() {
    constexpr quint32 kOpenLength = 0xFFFFFFF0u;
    constexpr int kFrameBytes = kMidiChannels * 2;
    QByteArray header(kWavHeaderBytes, '\0');
    char* at = header.data();
    const auto put = [&at](const char* text) { std::memcpy(at, text, 4), at += 4; };
    const auto le = [&at](quint32 value, int size) {
        for (int i = 0; i < size; ++i) *at++ = char(value >> (8 * i));
    };
    put("RIFF");
    le(kOpenLength, 4);
    put("WAVE");
    put("fmt ");
    le(16, 4);
    le(1, 2);  // PCM
    le(kMidiChannels, 2);
    le(kMidiSampleRate, 4);
    le(kMidiSampleRate * kFrameBytes, 4);
    le(kFrameBytes, 2);
    le(16, 2);
    put("data");
    le(kOpenLength - 36, 4);
    return header;
}

}  // namespace

bool IsMidiFile(const std::string& path) {
    const QString suffix = QFileInfo(QString::fromStdString(path)).suffix().toLower();
    return suffix == "mid" || suffix == "midi" || suffix == "rmi";
}

std::string FindSoundFont() {
    if (const char* chosen = std::getenv("SSPLAYER_SOUNDFONT")) {
        return QFile::exists(chosen) ? chosen : "";
    }
    for (const char* path : kSoundFonts) {
        if (QFile::exists(path)) return path;
    }
    return {};
}

std::unique_ptr<MidiSynth> MidiSynth::Open(const std::string& midiPath,
                                           const std::string& soundFont) {
    SilenceFluidSynthLog();
    QFile file(QString::fromStdString(midiPath));
    if (!file.open(QIODevice::ReadOnly)) return nullptr;
    const QByteArray song = StandardMidiFile(file.readAll());
    if (!IsCompleteSong(song)) return nullptr;

    std::unique_ptr<MidiSynth> midi(new MidiSynth);
    midi->headerLeft_ = kWavHeaderBytes;
    midi->settings_ = new_fluid_settings();
    fluid_settings_setnum(midi->settings_, "synth.sample-rate", kMidiSampleRate);
    // The song's clock is the rendered samples, not the wall clock: rendering may
    // run ahead of playback.
    fluid_settings_setstr(midi->settings_, "player.timing-source", "sample");
    // Samples load as notes need them, so the first block comes without reading the
    // whole font.
    fluid_settings_setint(midi->settings_, "synth.dynamic-sample-loading", 1);
    fluid_settings_setnum(midi->settings_, "synth.gain", kGain);
    midi->synth_ = new_fluid_synth(midi->settings_);
    if (!midi->synth_ || fluid_synth_sfload(midi->synth_, soundFont.c_str(), 1) == FLUID_FAILED) {
        return nullptr;
    }
    midi->player_ = new_fluid_player(midi->synth_);
    if (!midi->player_ ||
        fluid_player_add_mem(midi->player_, song.constData(), size_t(song.size())) != FLUID_OK ||
        fluid_player_play(midi->player_) != FLUID_OK) {
        return nullptr;
    }
    return midi;
}

MidiSynth::~MidiSynth() {
    if (player_) {
        fluid_player_stop(player_);
        delete_fluid_player(player_);
    }
    if (synth_) delete_fluid_synth(synth_);
    if (settings_) delete_fluid_settings(settings_);
}

bool MidiSynth::SongPlayed() const {
    // FluidSynth's player calls itself done only about two seconds after the last
    // event, waiting for notes to fade: the song's own end is its last tick.
    const int total = fluid_player_get_total_ticks(player_);
    return fluid_player_get_status(player_) == FLUID_PLAYER_DONE ||
           (total > 0 && fluid_player_get_current_tick(player_) >= total);
}

int64_t MidiSynth::Read(char* buffer, uint64_t bytes) {
    if (headerLeft_ > 0) {
        const QByteArray header = WavHeader();
        const int64_t count = std::min<int64_t>(headerLeft_, int64_t(bytes));
        std::memcpy(buffer, header.constData() + header.size() - headerLeft_, size_t(count));
        headerLeft_ -= count;
        return count;
    }
    constexpr int kFrameBytes = kMidiChannels * 2;
    const int64_t frames =
        ReadFrames(reinterpret_cast<int16_t*>(buffer), int64_t(bytes / kFrameBytes));
    return frames < 0 ? frames : frames * kFrameBytes;
}

int64_t MidiSynth::ReadFrames(int16_t* samples, int64_t wanted) {
    int64_t frames = std::min(wanted, kBlockFrames);
    if (!inTail_ && SongPlayed()) {
        inTail_ = true;
        fluid_synth_all_notes_off(synth_, -1);
    }
    if (inTail_) {
        if (tailFrames_ >= kMaxTailFrames || quietFrames_ >= kQuietFrames ||
            fluid_synth_get_active_voice_count(synth_) == 0)
            return 0;
        frames = std::min(frames, kMaxTailFrames - tailFrames_);
    }
    if (frames <= 0) return 0;
    if (fluid_synth_write_s16(synth_, int(frames), samples, 0, kMidiChannels, samples, 1,
                              kMidiChannels) != FLUID_OK) {
        return -1;
    }
    if (inTail_) {
        tailFrames_ += frames;
        const bool quiet = std::all_of(samples, samples + frames * kMidiChannels,
                                       [](int16_t s) { return std::abs(int(s)) < kQuietLevel; });
        quietFrames_ = quiet ? quietFrames_ + frames : 0;
    }
    return frames;
}

}  // namespace ss
