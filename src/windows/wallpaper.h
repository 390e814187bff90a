// Setting the picture on screen as the desktop wallpaper (F2 during a show): the
// item's own picture, not the composed frame, is saved as a BMP in the user's data
// folder, recorded under "Control Panel\Desktop" in the settings store, and
// handed to the desktop.
#pragma once

#include <QImage>
#include <filesystem>
#include <string>

#include "windows/desktop_wallpaper.h"

namespace ss {

class Registry;

inline constexpr char kWallpaperNotice[] = "Setting this picture as wallpaper";
inline constexpr char kWallpaperFileName[] = "Screen Saver Wallpaper.bmp";
inline constexpr char kDesktopSettingsKey[] = "Control Panel\\Desktop";

// Writes the notice at 100,200 on the displayed frame.
void DrawWallpaperNotice(QImage& frame);

// $XDG_DATA_HOME/ssplayer, else ~/.local/share/ssplayer.
std::filesystem::path WallpaperFolder();

// Saves `picture` as a BMP at `file`, creating its folder: written under a
// temporary name and renamed, so `file` is either the old or the whole new one.
// Returns what failed, or "".
std::string WriteWallpaperBitmap(const QImage& picture, const std::filesystem::path& file);

// The five values under kDesktopSettingsKey that name the wallpaper and its placement.
// Throws RegistryError.
void WriteWallpaperSettings(Registry& settings, const std::filesystem::path& file,
                            WallpaperPlacement placement);

class WallpaperSetter {
public:
    WallpaperSetter(std::filesystem::path folder, Registry& settings, DesktopFamily desktop,
                    ProcessRunner& runner)
        : folder_(std::move(folder)), settings_(settings), desktop_(desktop), runner_(runner) {}

    // The file, then the settings once the file is in place, then the desktop, which
    // is given the picture under a new name each time (see the README). A step
    // that fails costs one line on stderr and ends it; the show goes on either way.
    // True when the desktop took the picture.
    bool Set(const QImage& picture, WallpaperPlacement placement);

private:
    std::filesystem::path folder_;
    Registry& settings_;
    DesktopFamily desktop_;
    ProcessRunner& runner_;
};

// WallpaperSetter for the current user, the running desktop and the real programs.
bool SetPictureAsWallpaper(const QImage& picture, WallpaperPlacement placement);

}  // namespace ss
