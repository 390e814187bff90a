// One run of the player under the test's X server, with its own settings store,
// temporary folder and a recording `xdg-open` first on PATH.
#pragma once

#include <QByteArray>
#include <QColor>
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <optional>
#include <string>
#include <vector>

#include "sspack/package_writer.h"

namespace ss::e2e {

// The test X server's screen (see e2e_main.cpp).
inline constexpr int kScreenWidth = 800;
inline constexpr int kScreenHeight = 600;

// A video or Flash item: its file and the record fields the tests vary.
struct TestMediaItem {
    std::string extension;
    std::string bytes;
    int stretch = -1;  // the package's (stretched over the screen)
    int duration = 0;
    // When set, `bytes` are the file's zlib stream, and the file has this many bytes.
    std::optional<int64_t> inflatedSize = std::nullopt;
};

// The settings a test package carries; its items are the media items followed by
// solid colour pictures stretched over the whole screen, shown in order.
struct TestShow {
    bool exitMouseMove = false;
    bool exitMouseButton = false;
    bool exitKeyboard = false;
    bool exitEsc = true;
    std::string exitUrl;
    std::string f1Url;
    int seconds = 1;
    int itemCount = 3;
    bool desktopStart = false;
    // When set, item 0 is this GIF instead of a picture, shown for gifSeconds.
    QByteArray gifItem;
    int gifSeconds = 0;
    // WAV melodies of melodySeconds each, in the package; they play unless muted.
    int melodyCount = 0;
    double melodySeconds = 0;
    // When set, these files are the melodies instead.
    std::vector<std::string> melodyFiles;
    bool mute = true;
    bool loop = false;
    bool shuffle = false;
    bool muteVideoSound = false;
    // The enter sounds of the pictures, in order: picture i plays file i (none when
    // it is empty).
    std::vector<std::string> enterSounds;
    std::vector<TestMediaItem> media;
};

// Item colours in show order.
extern const QColor kItemColors[3];

// The package of `show`, for a test that adds to it before writing it; `folder`
// receives the melody files it carries.
PackageContents ContentsOf(const TestShow& show, const QDir& folder = QDir::temp());

// The colour of the exit banner ShowWithExitBanner adds.
extern const QColor kBannerColor;

// `show` with a 300x200 exit banner that opens an address when clicked.
PackageContents ShowWithExitBanner(const TestShow& show = {});

class PlayerRun {
public:
    PlayerRun();
    ~PlayerRun();

    // Writes the package for `show` into the run's folder and returns its path.
    QString WritePackage(const TestShow& show) { return WritePackage(ContentsOf(show, Folder())); }
    QString WritePackage(const PackageContents& contents);
    // Writes the package for `show` after a copy of the player, as the program
    // `name` on the run's PATH, and returns its path.
    QString InstallSaver(const TestShow& show, const QString& name) {
        return InstallSaver(ContentsOf(show, Folder()), name);
    }
    QString InstallSaver(const PackageContents& contents, const QString& name);
    // The run's own folder, holding its "config" and "runtime" folders.
    QString Folder() const { return dir_.path(); }
    // `extra` variables are added to the player's environment, those with an empty
    // value taken out of it; `program` is what runs with `arguments`.
    void Start(const QStringList& arguments, const QProcessEnvironment& extra = {},
               const QString& program = QStringLiteral(SSPLAYER_BIN));
    // The running player's process id; 0 when none runs.
    qint64 Pid() const { return process_.processId(); }
    // Sends SIGTERM, as xscreensaver does on every unblank.
    void Terminate() { process_.terminate(); }
    // True when the player ended within `ms`.
    bool WaitForExit(int ms);
    int ExitCode() const { return process_.exitCode(); }
    QString Stderr();
    // Each call of the recording xdg-open: its argument count, '|', its arguments.
    QStringList OpenedAddresses() const;
    // The environment of the recording xdg-open's last call, as NAME=value lines.
    QStringList OpenerEnvironment() const;
    // Files the player left in its temporary folder.
    QStringList LeftoverFiles() const;
    // Every file under the run's folder, by its path there.
    QStringList AllFiles() const;
    // The player's peak resident memory so far (VmHWM), or -1 once it has ended.
    qint64 PeakMemoryKb() const;
    // The run's settings store.
    QString RegistryFile() const;

private:
    QTemporaryDir dir_;
    QProcess process_;
    QString stderr_;
};

// The bytes of `image` in `format` (a Qt image format name).
std::string Encoded(const QImage& image, const char* format);

// The colour at the centre of the screen, and at a point of it.
QColor CentreColor();
QColor ScreenColor(int x, int y);
bool SameColor(const QColor& a, const QColor& b);
// Runs xdotool with these arguments and waits for it.
void Xdotool(const QStringList& arguments);
// The id of a mapped window with this title, or "".
QString VisibleWindowTitled(const QString& title);

}  // namespace ss::e2e
