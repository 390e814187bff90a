/*
 * Builds small media files for tests and returns the path written, or an empty string when saving
 * or encoding fails. WAV and MIDI data is put together in memory by the Append helpers, then
 * handed to Save in one piece. The length fields are worked out from the payload, so a change to a
 * header or an event must keep those sums in step. The other formats come from an ffmpeg child
 * process, whose exit status alone decides success.
 */
#include "sound/generated_media.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QtEndian>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace ss::test {

namespace {

// Runs `program` (found on PATH) to its end with its output thrown away; true when it
// succeeded. posix_spawn rather than QProcess: QProcess starts its child with
// clone(CLONE_VM), after which ThreadSanitizer ignores the calling thread's locks
// and reports races that are none, in libraries like libmpv.
bool RunProgram(const char* program, const QStringList& arguments) {
    // Owns the text that argv points into, so it has to live until the spawn call has returned.
    std::vector<QByteArray> words{program};
    for (const QString& argument : arguments) words.push_back(argument.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& word : words) argv.push_back(word.data());
    // posix_spawnp finds the end of the argument list by this null pointer.
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int error = posix_spawnp(&pid, program, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    // posix_spawnp returns its error number directly, and waitpid runs only if a child was
    // started. A child killed by a signal fails WIFEXITED and so counts as a failure.
    return error == 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

// A short write counts as a failure, like a file that cannot be opened. The QFile closes itself on
// return, so the caller can open the path at once.
std::string Save(const std::string& path, const QByteArray& bytes) {
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) return {};
    return path;
}

// Low byte first, as RIFF wants it: 22050 is 0x5622 and becomes 22 56 00 00 with size 4. A size
// above 4 would shift a 32-bit value too far.
void AppendLe(QByteArray& bytes, quint32 value, int size) {
    for (int i = 0; i < size; ++i) bytes.append(char(value >> (8 * i)));
}

// High byte first, as MIDI wants it: 480 is 0x01E0 and becomes 01 E0 with size 2.
void AppendBe(QByteArray& bytes, quint32 value, int size) {
    for (int i = size - 1; i >= 0; --i) bytes.append(char(value >> (8 * i)));
}

void AppendBytes(QByteArray& bytes, std::initializer_list<int> values) {
    for (const int value : values) bytes.append(char(value));
}

// MIDI delta time: groups of seven bits, highest first, with the top bit set on each byte but the
// last. 240 splits into 1 and 0x70 and gives 81 70; 0 still gives one byte.
void AppendVariableLength(QByteArray& bytes, quint32 value) {
    QByteArray groups(1, char(value & 0x7F));
    while (value >>= 7) groups.prepend(char(0x80 | (value & 0x7F)));
    bytes.append(groups);
}

constexpr int kTicksPerBeat = 480;  // a beat is half a second at the default tempo

// A format 0 Standard MIDI File around one track's events (end of track added).
QByteArray Song(QByteArray track) {
    // The length is passed because the event begins with a zero delta time, which would end a
    // plain C string at once.
    track.append("\x00\xFF\x2F\x00", 4);
    QByteArray song("MThd");
    // The header holds three two-byte fields, hence 6.
    AppendBe(song, 6, 4);
    AppendBe(song, 0, 2);  // format 0
    AppendBe(song, 1, 2);
    AppendBe(song, kTicksPerBeat, 2);
    song.append("MTrk");
    // Taken after the end-of-track event was added, since the chunk length has to count those four
    // bytes too.
    AppendBe(song, quint32(track.size()), 4);
    song.append(track);
    return song;
}

}  // namespace

std::string WriteWav(const std::string& path, double seconds) {
    constexpr int kRate = 22050;
    // One second gives 22050 frames, so 44100 bytes of samples and a RIFF size of 44136.
    const int frames = int(seconds * kRate);
    QByteArray bytes("RIFF");
    // The 36 bytes are "WAVE" (4), the fmt chunk with its header (8 + 16) and the data chunk's
    // header (8).
    AppendLe(bytes, 36 + frames * 2, 4);
    bytes.append("WAVEfmt ");
    AppendLe(bytes, 16, 4);
    AppendLe(bytes, 1, 2);  // PCM
    AppendLe(bytes, 1, 2);  // mono
    AppendLe(bytes, kRate, 4);
    // Bytes per second, then bytes per frame, then bits per sample; all three follow from one
    // 16-bit channel.
    AppendLe(bytes, kRate * 2, 4);
    AppendLe(bytes, 2, 2);
    AppendLe(bytes, 16, 2);
    bytes.append("data");
    AppendLe(bytes, frames * 2, 4);
    for (int i = 0; i < frames; ++i) {
        // The cast through qint16 and quint16 keeps the two's complement bits of negative samples
        // when the value widens to 32 bits.
        AppendLe(bytes, quint16(qint16(8000 * std::sin(2 * std::numbers::pi * 440 * i / kRate))),
                 2);
    }
    return Save(path, bytes);
}

std::string WriteMidi(const std::string& path, double seconds, bool riff) {
    QByteArray track;
    track.append("\x00\xC0\x00", 3);      // piano
    track.append("\x00\x90\x3C\x64", 4);  // middle C on
    // Two beats a second at the default tempo, so half a second is 480 ticks. The time stands
    // before the note-off event and so sets how long the note sounds.
    AppendVariableLength(track, quint32(seconds * 2 * kTicksPerBeat));
    track.append("\x80\x3C\x40", 3);  // off
    const QByteArray song = Song(track);
    if (!riff) return Save(path, song);

    QByteArray wrapped("RIFF");
    // Counts "RMID" (4), the data chunk's header (8), the song and its padding byte. The data
    // chunk's own size below leaves the padding out, as RIFF prescribes.
    AppendLe(wrapped, quint32(4 + 8 + song.size() + (song.size() & 1)), 4);
    wrapped.append("RMIDdata");
    AppendLe(wrapped, quint32(song.size()), 4);
    wrapped.append(song);
    if (song.size() & 1) wrapped.append('\0');
    return Save(path, wrapped);
}

std::string WriteMidiSong(const std::string& path, double seconds) {
    // C major, A minor, F major and G major as MIDI note numbers.
    const int chords[4][3] = {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}};
    QByteArray track;
    track.append("\x00\xC0\x00", 3);
    const int halfBeats = int(seconds * 4);
    for (int i = 0; i < halfBeats; ++i) {
        // Eight half beats, two seconds, for each chord; at i = 32 the first one returns.
        const int* chord = chords[i / 8 % 4];
        if (i % 2 == 0) {
            for (int n = 0; n < 3; ++n) AppendBytes(track, {0, 0x90, chord[n], 80});
        }
        // Channel 10 is the drum channel: a bass drum (36) on the beat, a closed hi-hat (42)
        // between beats.
        AppendBytes(track, {0, 0x99, i % 2 ? 42 : 36, 100});
        // The only delta time in the loop that is not zero, so the whole quarter second passes
        // between the drum's on and off events.
        AppendVariableLength(track, kTicksPerBeat / 2);
        AppendBytes(track, {0x89, i % 2 ? 42 : 36, 0});
        // The chord struck on the even step is released on the odd one, so it sounds for a full
        // beat.
        if (i % 2 == 1) {
            for (int n = 0; n < 3; ++n) AppendBytes(track, {0, 0x80, chord[n], 0});
        }
    }
    return Save(path, Song(track));
}

std::string EncodeWithFfmpeg(const std::string& path, double seconds) {
    // QString::number writes a decimal point in any locale, which ffmpeg's filter syntax needs.
    const QString length = QString::number(seconds);
    const QString suffix = QFileInfo(QString::fromStdString(path)).suffix();
    QStringList arguments{
        "-v", "error", "-y", "-f", "lavfi", "-i", "sine=frequency=440:duration=" + length};
    // Adds a second input for the picture, of the same length as the tone. Sound formats keep the
    // one input, and .mp3 leaves the codec to ffmpeg's default.
    if (suffix == "avi" || suffix == "wmv" || suffix == "mpg") {
        arguments << "-f"
                  << "lavfi"
                  << "-i"
                  << "color=c=red:s=64x48:r=25:d=" + length;
    }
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
    // The output path goes last because ffmpeg applies the options before it to that output.
    arguments << QString::fromStdString(path);
    return RunProgram("ffmpeg", arguments) ? path : std::string();
}

}  // namespace ss::test
