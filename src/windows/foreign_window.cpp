#include "windows/foreign_window.h"

#include <QTimer>
#include <QWindow>
#include <string>

#include "platform/x11_windows.h"

namespace ss {
namespace {

constexpr int kHostWatchMs = 100;

}  // namespace

QSize ReparentInto(QWidget& window, unsigned long parent) {
    auto size = X11WindowSize(parent);
    if (!size) throw ForeignWindowError("window " + std::to_string(parent) + " does not exist");
    window.setWindowFlags(Qt::Widget | Qt::FramelessWindowHint);
    window.winId();
    window.windowHandle()->setParent(QWindow::fromWinId(parent));
    // The window goes with its host: a settings dialog destroys its preview's window,
    // and nothing else would tell this process.
    auto* watch = new QTimer(&window);
    QObject::connect(watch, &QTimer::timeout, &window, [owner = &window, watch, parent] {
        if (X11WindowSize(parent)) return;
        watch->stop();
        owner->close();
    });
    watch->start(kHostWatchMs);
    return QSize(size->Width, size->Height);
}

bool InsideForeignWindow(const QWidget& window) {
    return window.windowHandle() != nullptr && window.windowHandle()->parent() != nullptr;
}

}  // namespace ss
