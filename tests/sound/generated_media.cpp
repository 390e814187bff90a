/*
 * Builds WAV and MIDI files in memory byte by byte and writes each in one go, and runs ffmpeg for
 * the other formats. Tone samples pass through WavFile to Save; MIDI events pass through Song, and
 * optionally a RIFF wrapper, to Save. Encode gets its sound either from a temporary WAV written
 * here or from ffmpeg's own sine source. A writer returns the path it was given, or an empty
 * string when the write or ffmpeg fails, so a caller checks for empty before using the file.
 */
#include "sound/generated_media.h"

#include "support/child_process.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QtEndian>

#include <cmath>
#include <fstream>
#include <numbers>
#include <vector>

namespace ss::test {

namespace {

// The name's bytes as they are: it need not be UTF-8.
std::string Save(const std::string& path, const QByteArray& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    // The flush pushes buffered bytes out now, so that a full disk is seen here and not lost in
    // the destructor.
    if (!file.write(bytes.constData(), bytes.size()).flush()) return {};
    return path;
}

// Low byte first, as RIFF wants: 22050 (0x5622) in 2 bytes gives 22 56. `size` must be at most 4,
// the width of the value.
void AppendLe(QByteArray& bytes, quint32 value, int size) {
    for (int i = 0; i < size; ++i) bytes.append(char(value >> (8 * i)));
}

// High byte first, as MIDI chunk headers want: 480 (0x1E0) in 2 bytes gives 01 E0.
void AppendBe(QByteArray& bytes, quint32 value, int size) {
    for (int i = size - 1; i >= 0; --i) bytes.append(char(value >> (8 * i)));
}

void AppendBytes(QByteArray& bytes, std::initializer_list<int> values) {
    for (const int value : values) bytes.append(char(value));
}

// MIDI's variable-length number: seven bits to a byte, highest group first, the top bit set on all
// but the last. 480 gives 83 60: 480 & 0x7F is 0x60, and the remaining 3 becomes 0x83. Zero still
// gives one byte, 00.
void AppendVariableLength(QByteArray& bytes, quint32 value) {
    QByteArray groups(1, char(value & 0x7F));
    while (value >>= 7) groups.prepend(char(0x80 | (value & 0x7F)));
    bytes.append(groups);
}

constexpr double kLeadSeconds = 0.1;
constexpr int kToneRate = 44100;

// A sine tone at half of full scale: kStartMarkHz for its first `mark` seconds, `hz`
// in between, kEndMarkHz for its last `mark` seconds.
std::vector<qint16> ToneSamples(double seconds, double hz, double mark) {
    std::vector<qint16> samples(size_t(seconds * kToneRate));
    const size_t marked = size_t(mark * kToneRate);
    // The phase runs on where the frequency changes: no click, whose sound spreads
    // over every frequency.
    double phase = 0;
    for (size_t i = 0; i < samples.size(); ++i) {
        // Adding to `i` instead of subtracting from the size keeps the unsigned arithmetic from
        // wrapping when a clip is shorter than a mark. With `marked` 0 neither test holds, which
        // leaves a plain tone.
        const double f = i < marked ? kStartMarkHz : i + marked >= samples.size() ? kEndMarkHz : hz;
        samples[i] = qint16(16384 * std::sin(phase));
        // Keeping the phase below one turn stops it from growing, and losing precision, over a
        // long clip.
        phase = std::fmod(phase + 2 * std::numbers::pi * f / kToneRate, 2 * std::numbers::pi);
    }
    return samples;
}

// A mono 16-bit PCM WAV file of these samples.
QByteArray WavFile(const std::vector<qint16>& samples, int rate) {
    const auto dataSize = quint32(samples.size() * 2);
    QByteArray bytes("RIFF");
    // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8
    // for the data header make 36, then the samples.
    AppendLe(bytes, 36 + dataSize, 4);
    bytes.append("WAVEfmt ");
    AppendLe(bytes, 16, 4);
    AppendLe(bytes, 1, 2);  // PCM
    AppendLe(bytes, 1, 2);  // mono
    AppendLe(bytes, quint32(rate), 4);
    // Bytes a second, then bytes a frame: one channel of two bytes. Both must change if the sample
    // width or the channel count does.
    AppendLe(bytes, quint32(rate) * 2, 4);
    AppendLe(bytes, 2, 2);
    AppendLe(bytes, 16, 2);
    bytes.append("data");
    AppendLe(bytes, dataSize, 4);
    for (const qint16 sample : samples) AppendLe(bytes, quint16(sample), 2);
    return bytes;
}

// Encodes the sound that the ffmpeg arguments `input` name into the format of
// `path`'s extension, for a video with a solid red picture of `seconds`.
std::string Encode(const std::string& path, const QStringList& input, double seconds) {
    const QString suffix = QFileInfo(QString::fromStdString(path)).suffix();
    QStringList arguments = QStringList{"-v", "error", "-y"} + input;
    // The picture is a second input after the sound. Its length is given because a colour source
    // would otherwise run on without end.
    if (suffix == "avi" || suffix == "wmv" || suffix == "mpg") {
        arguments << "-f"
                  << "lavfi"
                  << "-i"
                  << "color=c=red:s=64x48:r=25:d=" + QString::number(seconds);
    }
    // A sound format without a branch here, such as .mp3 or .flac, gets the codec that ffmpeg
    // picks for the extension.
    if (suffix == "wma" || suffix == "wmv")
        arguments << "-c:a"
                  << "wmav2";
    if (suffix == "wmv")
        arguments << "-c:v"
                  << "wmv2";
    if (suffix == "avi")
        arguments << "-c:v"
                  << "mpeg4"
                  << "-c:a"
                  << "pcm_s16le";
    if (suffix == "mpg")
        arguments << "-c:v"
                  << "mpeg1video"
                  << "-c:a"
                  << "mp2";
    arguments << QString::fromStdString(path);
    return RunProgram("ffmpeg", arguments) ? path : std::string();
}

constexpr int kTicksPerBeat = 480;  // a beat is half a second at the default tempo

// A format 0 Standard MIDI File around one track's events (end of track added).
QByteArray Song(QByteArray track) {
    // The length is passed because the literal starts with a zero byte, where a plain C string
    // would end. The bytes are a delta time of 0 and the end-of-track event.
    track.append("\x00\xFF\x2F\x00", 4);
    QByteArray song("MThd");
    // The header's length: format, track count and ticks a beat, two bytes each.
    AppendBe(song, 6, 4);
    AppendBe(song, 0, 2);  // format 0
    AppendBe(song, 1, 2);
    AppendBe(song, kTicksPerBeat, 2);
    song.append("MTrk");
    AppendBe(song, quint32(track.size()), 4);
    song.append(track);
    return song;
}

}  // namespace

std::string WriteWav(const std::string& path, double seconds) {
    constexpr int kRate = 22050;
    std::vector<qint16> samples(size_t(seconds * kRate));
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = qint16(8000 * std::sin(2 * std::numbers::pi * 440 * double(i) / kRate));
    return Save(path, WavFile(samples, kRate));
}

std::string WriteTone(const std::string& path, double seconds, double hz) {
    return Save(path, WavFile(ToneSamples(seconds, hz, 0), kToneRate));
}

std::string WriteMarkedTone(const std::string& path, double seconds, double hz) {
    constexpr int kRate = kToneRate;
    std::vector<qint16> samples = ToneSamples(seconds, hz, kMarkSeconds);
    if (QFileInfo(QString::fromStdString(path)).suffix() == "wav")
        return Save(path, WavFile(samples, kRate));
    // Some encoders (WMA) lose the first few dozen milliseconds: they lose silence.
    samples.insert(samples.begin(), size_t(kLeadSeconds * kRate), 0);
    // The suffix is added to the whole name, so tone.mp3 is made from tone.mp3.wav beside it and
    // the two cannot collide.
    const std::string wav = path + ".wav";
    if (Save(wav, WavFile(samples, kRate)).empty()) return {};
    // The picture has to cover the leading silence too, hence the longer time.
    const std::string encoded =
        Encode(path, {"-i", QString::fromStdString(wav)}, seconds + kLeadSeconds);
    // Removed whether or not ffmpeg succeeded.
    QFile::remove(QString::fromStdString(wav));
    return encoded;
}

std::string WriteMidi(const std::string& path, double seconds, bool riff, int note) {
    QByteArray track;
    track.append("\x00\xC0\x00", 3);  // piano
    AppendBytes(track, {0, 0x90, note, 0x64});
    // The time before the note-off that follows, at two beats a second: 1 s is 960 ticks, written
    // as 87 40. The note-off's bytes therefore carry no delta of their own.
    AppendVariableLength(track, quint32(seconds * 2 * kTicksPerBeat));
    AppendBytes(track, {0x80, note, 0x40});
    const QByteArray song = Song(track);
    if (!riff) return Save(path, song);

    QByteArray wrapped("RIFF");
    // Counts "RMID", the data chunk's header, the song and its padding. A 1 s note makes a 38-byte
    // song, so 50 and no padding. RIFF chunks are padded to an even length, but the data chunk's
    // own size leaves the pad byte out.
    AppendLe(wrapped, quint32(4 + 8 + song.size() + (song.size() & 1)), 4);
    wrapped.append("RMIDdata");
    AppendLe(wrapped, quint32(song.size()), 4);
    wrapped.append(song);
    if (song.size() & 1) wrapped.append('\0');
    return Save(path, wrapped);
}

// Note 69 is 440 Hz and twelve notes double the pitch: 72 gives about 523.25 Hz.
double NoteHz(int note) { return 440 * std::pow(2.0, (note - 69) / 12.0); }

std::string WriteMidiSong(const std::string& path, double seconds) {
    const int chords[4][3] = {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}};
    QByteArray track;
    track.append("\x00\xC0\x00", 3);
    // Four half beats a second, so 10 s makes 40; a fraction of one is dropped.
    const int halfBeats = int(seconds * 4);
    for (int i = 0; i < halfBeats; ++i) {
        // A chord lasts eight half beats (2 s), and the four chords come round again after 16 s.
        const int* chord = chords[i / 8 % 4];
        if (i % 2 == 0) {
            for (int n = 0; n < 3; ++n) AppendBytes(track, {0, 0x90, chord[n], 80});
        }
        AppendBytes(track, {0, 0x99, i % 2 ? 42 : 36, 100});
        // The one place where time advances: 240 ticks, a quarter of a second, before the drum's
        // note-off. The other events have a delta of 0.
        AppendVariableLength(track, kTicksPerBeat / 2);
        AppendBytes(track, {0x89, i % 2 ? 42 : 36, 0});
        // The chord ends on the tick where the next beat strikes. Its note-offs are written first,
        // so they cannot silence the same notes struck again.
        if (i % 2 == 1) {
            for (int n = 0; n < 3; ++n) AppendBytes(track, {0, 0x80, chord[n], 0});
        }
    }
    return Save(path, Song(track));
}

std::string EncodeWithFfmpeg(const std::string& path, double seconds) {
    return Encode(path,
                  {"-f", "lavfi", "-i", "sine=frequency=440:duration=" + QString::number(seconds)},
                  seconds);
}

}  // namespace ss::test
