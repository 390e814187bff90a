/*
 * Builds a frameless, stay-on-top window filled by a single FrameView, which is found again later
 * by its object name instead of a stored pointer.
 */
#include "show/second_monitor.h"

#include <QVBoxLayout>

#include "show/cursor_visibility.h"
#include "show/frame_view.h"

namespace ss {

std::unique_ptr<QWidget> CreateSecondMonitorWindow(QScreen& screen) {
    auto window =
        std::make_unique<QWidget>(nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    window->setScreen(&screen);
    // The geometry is in desktop coordinates, so its corner also picks the monitor: 1920,0 beside
    // a 1920-wide first one.
    window->setGeometry(screen.geometry());
    auto* layout = new QVBoxLayout(window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    auto* image = new FrameView(window.get());
    // SecondMonitorView searches for this exact name, so both strings must change together.
    image->setObjectName(QStringLiteral("SecondMonitorView"));
    image->SetBitmapSize(screen.geometry().size());
    layout->addWidget(image);
    FollowCursorVisibility(*window);
    window->show();
    return window;
}

FrameView& SecondMonitorView(QWidget& window) {
    return *window.findChild<FrameView*>(QStringLiteral("SecondMonitorView"));
}

}  // namespace ss
