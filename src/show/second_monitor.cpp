#include "show/second_monitor.h"

#include <QVBoxLayout>

#include "show/image32.h"

namespace ss {

std::unique_ptr<QWidget> CreateSecondMonitorWindow(QScreen& screen) {
    auto window = std::make_unique<QWidget>(nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    window->setScreen(&screen);
    window->setGeometry(screen.geometry());
    auto* layout = new QVBoxLayout(window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    auto* image = new Image32(window.get());
    image->setObjectName(QStringLiteral("SecondMonitorImage"));
    image->SetBitmapSize(screen.geometry().size());
    layout->addWidget(image);
    window->show();
    return window;
}

Image32& SecondMonitorImage(QWidget& window) {
    return *window.findChild<Image32*>(QStringLiteral("SecondMonitorImage"));
}

}  // namespace ss
