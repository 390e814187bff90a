/*
 * Makes a picture the desktop wallpaper in three steps: an opaque BMP is put in place, its path is
 * recorded in the settings, and the desktop is told. WallpaperSetter::Set runs them in that order
 * and stops at the first failure it is handed, which Report puts on stderr; what earlier steps
 * wrote stays. Unless the desktop is DesktopFamily::Other, it gets the file through
 * LinkUnderNewName, while the settings keep the fixed name. DrawWallpaperNotice stands apart and
 * marks only the frame it is given.
 */
#include "windows/wallpaper.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QPainter>
#include <system_error>

#include "platform/atomic_file.h"
#include "platform/registry.h"
#include "platform/warn.h"

namespace ss {
namespace {

void Report(const std::string& what) { Warn("the wallpaper was not set: %s", what.c_str()); }

constexpr char kShownPrefix[] = "Screen Saver Wallpaper ";

// A desktop reloads its picture only when the name it is given changes, so every
// change hands it a name of its own: a link to `file` as it is now, the one
// before removed. Returns the new name, or "" with `problem` set.
std::filesystem::path LinkUnderNewName(const std::filesystem::path& file, std::string& problem) {
    const std::filesystem::path folder = file.parent_path();
    std::filesystem::path shown;
    // The clock gives the first candidate and a taken name moves on by one: if the name ending in
    // 1000 exists, 1001 is tried.
    for (qint64 stamp = QDateTime::currentMSecsSinceEpoch();
         std::filesystem::exists(shown = folder / (kShownPrefix + std::to_string(stamp) + ".bmp"));
         ++stamp) {
    }
    std::error_code error;
    std::filesystem::create_hard_link(file, shown, error);
    // Not every file system has hard links, so a copy takes over; its own outcome replaces the
    // link's error.
    if (error) std::filesystem::copy_file(file, shown, error);
    if (error) {
        problem = shown.string() + ": " + error.message();
        return {};
    }
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        // The prefix ends in a space, so kWallpaperFileName, with a dot in that place, does not
        // match. Without the space this loop would delete the file the settings name.
        if (entry.path() != shown && name.starts_with(kShownPrefix) && name.ends_with(".bmp"))
            std::filesystem::remove(entry.path(), error);
    }
    return shown;
}

}  // namespace

void DrawWallpaperNotice(QImage& frame) {
    QPainter painter(&frame);
    const QString text = QString::fromLatin1(kWallpaperNotice);
    const QFontMetrics metrics(painter.font());
    // Black on an opaque white box: legible over any picture.
    QRect box = metrics.boundingRect(text);
    // boundingRect is relative to the baseline, its top usually negative; moving the corner keeps
    // the size and makes 100,200 the box's top left.
    box.moveTopLeft(QPoint(100, 200));
    // The ink can be narrower than the space the text is laid out in, so the box takes the full
    // advance.
    box.setWidth(metrics.horizontalAdvance(text));
    painter.fillRect(box, Qt::white);
    painter.setPen(Qt::black);
    painter.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
}

std::filesystem::path WallpaperFolder() {
    const QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
    // An unset variable reads as empty, which is no absolute path, so it falls back to the home
    // folder just as a relative one does.
    const QString base = QDir::isAbsolutePath(dataHome)
                             ? dataHome
                             : QDir::homePath() + QStringLiteral("/.local/share");
    return std::filesystem::path(base.toStdString()) / "ssplayer";
}

std::string WriteWallpaperBitmap(const QImage& picture, const std::filesystem::path& file) {
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    if (error) return file.parent_path().string() + ": " + error.message();
    // Drawn on an opaque bitmap of its own size, as a desktop shows it.
    QImage opaque(picture.size(), QImage::Format_RGB32);
    // A new QImage holds uninitialised pixels; the fill also decides that transparent parts of the
    // picture come out black.
    opaque.fill(Qt::black);
    // The temporary painter ends with this statement, so the drawing is finished before save()
    // reads the image.
    QPainter(&opaque).drawImage(0, 0, picture);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Encoding goes to memory first: a picture that cannot be encoded leaves the existing file
    // untouched.
    if (!opaque.save(&buffer, "BMP")) return file.string() + ": the picture cannot be encoded";
    try {
        ReplaceFile(file, std::string_view(bytes.constData(), size_t(bytes.size())));
    } catch (const std::system_error& failure) {
        return failure.what();
    }
    return {};
}

void WriteWallpaperSettings(Registry& settings, const std::filesystem::path& file,
                            WallpaperPlacement placement) {
    settings.Modify([&](RegistryTree& tree) {
        const auto text = [](const std::string& value) { return RegistryValue::FromString(value); };
        tree.Write(kDesktopSettingsKey, "Wallpaper", text(file.string()));
        tree.Write(kDesktopSettingsKey, "TileWallpaper", text("0"));
        tree.Write(kDesktopSettingsKey, "WallpaperStyle",
                   text(placement == WallpaperPlacement::Stretched ? "2" : "0"));
        tree.Write(kDesktopSettingsKey, "WallpaperOriginX", text("0"));
        tree.Write(kDesktopSettingsKey, "WallpaperOriginY", text("0"));
    });
}

bool WallpaperSetter::Set(const QImage& picture, WallpaperPlacement placement) {
    // Checked before any step, so an unreadable picture changes neither the file nor the settings.
    if (picture.isNull()) {
        Report("the picture could not be read");
        return false;
    }
    const std::filesystem::path file = folder_ / kWallpaperFileName;
    if (std::string error = WriteWallpaperBitmap(picture, file); !error.empty()) {
        Report(error);
        return false;
    }
    try {
        WriteWallpaperSettings(settings_, file, placement);
    } catch (const RegistryError& error) {
        Report(error.what());
        return false;
    }
    // The root window takes the picture itself; the others read a file.
    std::filesystem::path shown = file;
    if (desktop_ != DesktopFamily::Other) {
        std::string problem;
        shown = LinkUnderNewName(file, problem);
        if (shown.empty()) {
            Report(problem);
            return false;
        }
    }
    if (std::string error = ApplyDesktopWallpaper(
            desktop_, picture, QString::fromStdString(shown.string()), placement, runner_);
        !error.empty()) {
        Report(error);
        return false;
    }
    return true;
}

bool SetPictureAsWallpaper(const QImage& picture, WallpaperPlacement placement) {
    // WallpaperSetter keeps references to both locals, so they have to outlive the Set call below.
    Registry settings = Registry::CurrentUser();
    SystemProcessRunner runner;
    return WallpaperSetter(WallpaperFolder(), settings,
                           DesktopFamilyOf(qEnvironmentVariable("XDG_CURRENT_DESKTOP")), runner)
        .Set(picture, placement);
}

}  // namespace ss
