// Making a picture file the desktop's wallpaper: through the running desktop's own
// setting where it has one, otherwise as the X root window's background.
#pragma once

#include <QImage>
#include <QString>
#include <QStringList>
#include <optional>
#include <string>
#include <vector>

namespace ss {

enum class WallpaperPlacement { Centred, Stretched };

// Desktops whose wallpaper setting we know; Other has none and gets the root window.
enum class DesktopFamily { Gnome, Cinnamon, Mate, Xfce, Other };

// The family of $XDG_CURRENT_DESKTOP, a colon-separated list such as "ubuntu:GNOME".
DesktopFamily DesktopFamilyOf(const QString& xdgCurrentDesktop);

// One program run with a fixed argument list, never through a shell.
struct ProcessCall {
    QString Program;
    QStringList Arguments;
    bool MayFail = false;  // a key older desktops lack
    bool operator==(const ProcessCall&) const = default;
};

class ProcessRunner {
public:
    virtual ~ProcessRunner() = default;
    // The program's standard output when it ran and exited with status 0.
    virtual std::optional<QString> Run(const ProcessCall& call) = 0;
};

// Runs programs with QProcess and waits a few seconds at most for each.
class SystemProcessRunner final : public ProcessRunner {
public:
    std::optional<QString> Run(const ProcessCall& call) override;
};

// The gsettings calls of a GSettings-based desktop (Gnome, Cinnamon, Mate); none for others.
std::vector<ProcessCall> GsettingsCalls(DesktopFamily desktop, const QString& file,
                                        WallpaperPlacement placement);

// XFCE keeps one picture per monitor and workspace: the list call names them all,
// the set calls change each one (or create the first monitor's when none exists).
ProcessCall XfceListCall();
std::vector<ProcessCall> XfceSetCalls(const QString& propertyList, const QString& file,
                                      WallpaperPlacement placement);

// The root window's background: `picture` stretched over a screen of `screen` size,
// or centred on black.
QImage RootBackground(const QImage& picture, QSize screen, WallpaperPlacement placement);

// Makes `file` (holding `picture`) the wallpaper of `desktop`. Returns what failed, or "".
std::string ApplyDesktopWallpaper(DesktopFamily desktop, const QImage& picture, const QString& file,
                                  WallpaperPlacement placement, ProcessRunner& runner);

}  // namespace ss
