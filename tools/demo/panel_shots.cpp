// ssdemo-panelshots SAVER DIR
// Opens the configuration panel of SAVER as `ssplayer /c` does and writes a
// screenshot of each page, of the About window and of the playlist editor under
// DIR (panel-<page>.png, about.png, playlist.png). Prints their paths.
#include <QApplication>
#include <QDir>
#include <QListWidget>
#include <QPixmap>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>
#include <cstdio>

#include "panel/about_window.h"
#include "panel/config_dialog.h"
#include "panel/config_panel.h"
#include "panel/playlist_editor.h"

namespace {

// What the screen shows where `widget`'s window is: the picture a user sees, which
// a grab of the widget alone would not be (a window's own background is left out).
void Save(QWidget& widget, const QDir& dir, const QString& name) {
    const QString path = dir.filePath(name);
    const QRect place = widget.frameGeometry();
    widget.screen()
        ->grabWindow(0, place.x(), place.y(), place.width(), place.height())
        .save(path);
    std::printf("%s\n", qPrintable(path));
}

// Lets the event loop run for `ms`, so timers and transitions move on.
void Run(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: ssdemo-panelshots SAVER DIR\n");
        return 2;
    }
    QDir dir(args[2]);
    dir.mkpath(QStringLiteral("."));
    ss::ConfigDialog window(args[1], [](const QString&) {});
    if (window.Termination().Requested()) return 1;
    window.show();
    Run(300);  // on the screen and painted
    auto* pages = window.findChild<QTabWidget*>(QStringLiteral("PageControl"));
    for (int i = 0; i < pages->count(); ++i) {
        pages->setCurrentIndex(i);
        QWidget* page = pages->widget(i);
        if (page->objectName() == QLatin1String("tsEffects")) {
            // Caught halfway through a preview of the selected effect.
            auto* effects = page->findChild<QListWidget*>(QStringLiteral("lbEffects"));
            effects->setCurrentRow(71);
            Run(220);
        }
        Run(50);
        Save(window, dir, QStringLiteral("panel-%1.png").arg(page->objectName().mid(2).toLower()));
    }

    ss::AboutWindow about([](const QString&) {});
    about.Fill(window.windowTitle(),
                   QStringLiteral("A demonstration saver: generated pictures with captions, a logo "
                                  "and transition effects from every family."),
                   QStringLiteral("http://example.org/ssplayer"));
    about.show();
    Run(50);
    Save(about, dir, QStringLiteral("about.png"));

    ss::PlaylistWindow playlist(nullptr, [](const QString&) {});
    playlist.SetEntries({"/home/me/Music/Morning Theme.mp3", "/home/me/Music/Waves.wav",
                         "/home/me/Music/Nocturne.mid"});
    playlist.show();
    Run(50);
    Save(playlist, dir, QStringLiteral("playlist.png"));
    return 0;
}
