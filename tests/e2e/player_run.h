// One run of the player under the test's X server, with its own settings store,
// temporary folder and a recording `xdg-open` first on PATH.
#pragma once

#include <QColor>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <string>
#include <vector>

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
    std::vector<TestMediaItem> media;
};

// Item colours in show order.
extern const QColor kItemColors[3];

class PlayerRun {
public:
    PlayerRun();
    ~PlayerRun();

    // Writes the package for `show` into the run's folder and returns its path.
    QString WritePackage(const TestShow& show);
    // Writes the package for `show` after a copy of the player, as the program
    // `name` on the run's PATH, and returns its path.
    QString InstallSaver(const TestShow& show, const QString& name);
    // `extra` variables are added to the player's environment; `program` is what
    // runs with `arguments`.
    void Start(const QStringList& arguments, const QProcessEnvironment& extra = {},
               const QString& program = QStringLiteral(SSPLAYER_BIN));
    // Sends SIGTERM, as xscreensaver does on every unblank.
    void Terminate() { process_.terminate(); }
    // True when the player ended within `ms`.
    bool WaitForExit(int ms);
    int ExitCode() const { return process_.exitCode(); }
    QString Stderr();
    // Each call of the recording xdg-open: its argument count, '|', its arguments.
    QStringList OpenedAddresses() const;
    // Files the player left in its temporary folder.
    QStringList LeftoverFiles() const;

private:
    QTemporaryDir dir_;
    QProcess process_;
    QString stderr_;
};

// The colour at the centre of the screen, and at a point of it.
QColor CentreColor();
QColor ScreenColor(int x, int y);
bool SameColor(const QColor& a, const QColor& b);
// Runs xdotool with these arguments and waits for it.
void Xdotool(const QStringList& arguments);

}  // namespace ss::e2e
