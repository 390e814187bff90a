/*
 * Turns a wallpaper request into either a list of command calls or a painted root window
 * background, depending on the desktop family. The functions that build calls only return data;
 * ApplyDesktopWallpaper passes them to the ProcessRunner one after another, so the command lines
 * can be examined without running anything. XFCE needs a round trip first, since its set calls are
 * derived from the output of the list call. Failures come back as text, and an empty string means
 * success.
 */
#include "windows/desktop_wallpaper.h"

#include <QPainter>
#include <QProcess>
#include <QUrl>

#include "platform/helper_environment.h"
#include "platform/x11_root_background.h"

namespace ss {
namespace {

constexpr int kProcessTimeoutMs = 5000;

// A GVariant string literal, as gsettings parses its value argument.
QString Quoted(QString text) {
    // Backslashes are doubled first; in the other order the ones added before apostrophes would be
    // doubled as well. The name it's becomes 'it\'s'.
    text.replace(QLatin1Char('\\'), QLatin1String("\\\\"))
        .replace(QLatin1Char('\''), QLatin1String("\\'"));
    return QLatin1Char('\'') + text + QLatin1Char('\'');
}

ProcessCall Gsettings(const QString& schema, const QString& key, const QString& value,
                      bool mayFail = false) {
    return {
        QStringLiteral("gsettings"), {QStringLiteral("set"), schema, key, Quoted(value)}, mayFail};
}

ProcessCall Xfconf(const QString& property, const QStringList& value) {
    return {QStringLiteral("xfconf-query"),
            QStringList{QStringLiteral("-c"), QStringLiteral("xfce4-desktop"), QStringLiteral("-p"),
                        property} +
                value};
}

}  // namespace

// The first name recognised wins, whatever its case. For "ubuntu:GNOME", "ubuntu" matches nothing
// and "gnome" then gives Gnome; an empty string gives Other.
DesktopFamily DesktopFamilyOf(const QString& xdgCurrentDesktop) {
    for (const QString& name : xdgCurrentDesktop.split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        const QString lower = name.trimmed().toLower();
        // These desktops are all set through the org.gnome.desktop.background schema in
        // GsettingsCalls.
        if (lower == QLatin1String("gnome") || lower == QLatin1String("unity") ||
            lower == QLatin1String("budgie") || lower == QLatin1String("pantheon"))
            return DesktopFamily::Gnome;
        if (lower == QLatin1String("x-cinnamon") || lower == QLatin1String("cinnamon"))
            return DesktopFamily::Cinnamon;
        if (lower == QLatin1String("mate")) return DesktopFamily::Mate;
        if (lower == QLatin1String("xfce")) return DesktopFamily::Xfce;
    }
    return DesktopFamily::Other;
}

// An empty string and nullopt differ here: a program that prints nothing but exits with 0 has
// succeeded, while one that cannot start, times out, crashes or exits with another status gives
// nullopt.
std::optional<QString> SystemProcessRunner::Run(const ProcessCall& call) {
    QProcess process;
    // Keeps warnings on stderr out of the returned text, which XfceSetCalls reads as property
    // names.
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.setProcessEnvironment(UserEnvironment());
    process.start(call.Program, call.Arguments);
    if (!process.waitForFinished(kProcessTimeoutMs)) {
        process.kill();
        // Waits for the killed process to end before the QProcess is destroyed, so a hanging
        // program can hold the caller for up to two timeouts.
        process.waitForFinished(kProcessTimeoutMs);
        return std::nullopt;
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return std::nullopt;
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

std::vector<ProcessCall> GsettingsCalls(DesktopFamily desktop, const QString& file,
                                        WallpaperPlacement placement) {
    const QString options = placement == WallpaperPlacement::Stretched ? QStringLiteral("stretched")
                                                                       : QStringLiteral("centered");
    const QString uri = QUrl::fromLocalFile(file).toString(QUrl::FullyEncoded);
    switch (desktop) {
        case DesktopFamily::Gnome: {
            const QString schema = QStringLiteral("org.gnome.desktop.background");
            // The dark variant may fail, so a desktop without that key still gets its
            // picture-options set.
            return {Gsettings(schema, QStringLiteral("picture-uri"), uri),
                    Gsettings(schema, QStringLiteral("picture-uri-dark"), uri, true),
                    Gsettings(schema, QStringLiteral("picture-options"), options)};
        }
        case DesktopFamily::Cinnamon: {
            const QString schema = QStringLiteral("org.cinnamon.desktop.background");
            return {Gsettings(schema, QStringLiteral("picture-uri"), uri),
                    Gsettings(schema, QStringLiteral("picture-options"), options)};
        }
        case DesktopFamily::Mate: {
            const QString schema = QStringLiteral("org.mate.background");
            return {Gsettings(schema, QStringLiteral("picture-filename"), file),
                    Gsettings(schema, QStringLiteral("picture-options"), options)};
        }
        default:
            return {};
    }
}

ProcessCall XfceListCall() {
    return {QStringLiteral("xfconf-query"),
            {QStringLiteral("-c"), QStringLiteral("xfce4-desktop"), QStringLiteral("-l")}};
}

// Changes only what the list names, one call per matching line and in the list's order. A line
// ending in "/last-image" gets the file, one ending in "/image-style" the style number, and other
// lines are skipped.
std::vector<ProcessCall> XfceSetCalls(const QString& propertyList, const QString& file,
                                      WallpaperPlacement placement) {
    // image-style 3 stretches, 1 centres.
    const QString style =
        placement == WallpaperPlacement::Stretched ? QStringLiteral("3") : QStringLiteral("1");
    std::vector<ProcessCall> calls;
    for (const QString& line : propertyList.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QString property = line.trimmed();
        if (!property.startsWith(QLatin1String("/backdrop/"))) continue;
        if (property.endsWith(QLatin1String("/last-image")))
            calls.push_back(Xfconf(property, {QStringLiteral("-s"), file}));
        else if (property.endsWith(QLatin1String("/image-style")))
            calls.push_back(Xfconf(property, {QStringLiteral("-s"), style}));
    }
    // Reached when the list has neither kind of property, an empty list included. A property that
    // does not exist yet must be created with -n and given a type with -t.
    if (calls.empty()) {
        const QString workspace = QStringLiteral("/backdrop/screen0/monitor0/workspace0/");
        calls.push_back(Xfconf(workspace + QStringLiteral("last-image"),
                               {QStringLiteral("-n"), QStringLiteral("-t"),
                                QStringLiteral("string"), QStringLiteral("-s"), file}));
        calls.push_back(Xfconf(workspace + QStringLiteral("image-style"),
                               {QStringLiteral("-n"), QStringLiteral("-t"), QStringLiteral("int"),
                                QStringLiteral("-s"), style}));
    }
    return calls;
}

QImage RootBackground(const QImage& picture, QSize screen, WallpaperPlacement placement) {
    QImage background(screen, QImage::Format_RGB32);
    // A new QImage has undefined pixels, so the fill supplies the border around a centred picture
    // and the ground behind transparent parts.
    background.fill(Qt::black);
    QPainter painter(&background);
    if (placement == WallpaperPlacement::Stretched) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // Fills the whole screen without keeping the picture's proportions.
        painter.drawImage(QRect(QPoint(0, 0), screen), picture);
    } else {
        // An 800 x 600 picture on a 1920 x 1080 screen lands at (560, 240). A larger one gets
        // negative offsets and is cropped on both sides: 2560 wide gives -320.
        painter.drawImage((screen.width() - picture.width()) / 2,
                          (screen.height() - picture.height()) / 2, picture);
    }
    return background;
}

// Only the root window branch uses picture; the desktops with a setting of their own are given
// file, which therefore has to stay in place after the call.
std::string ApplyDesktopWallpaper(DesktopFamily desktop, const QImage& picture, const QString& file,
                                  WallpaperPlacement placement, ProcessRunner& runner) {
    std::vector<ProcessCall> calls;
    if (desktop == DesktopFamily::Xfce) {
        // Only a failed run ends here; a successful but empty listing goes on to the creating
        // calls.
        const std::optional<QString> properties = runner.Run(XfceListCall());
        if (!properties) return "xfconf-query could not list the desktop's backdrops";
        calls = XfceSetCalls(*properties, file, placement);
    } else if (desktop == DesktopFamily::Other) {
        const std::optional<QSize> screen = X11RootWindowSize();
        if (!screen) return "no X display to set the background of";
        return SetX11RootBackground(RootBackground(picture, *screen, placement));
    } else {
        calls = GsettingsCalls(desktop, file, placement);
    }
    // Stops at the first failure that matters, leaving the settings made by earlier calls in
    // place.
    for (const ProcessCall& call : calls) {
        if (!runner.Run(call) && !call.MayFail)
            return call.Program.toStdString() + " could not set " +
                   call.Arguments.join(QLatin1Char(' ')).toStdString();
    }
    return {};
}

}  // namespace ss
