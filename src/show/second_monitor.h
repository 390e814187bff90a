// The borderless window that covers the second monitor with its own Image32.
#pragma once

#include <QScreen>
#include <QWidget>
#include <memory>

namespace ss {

class Image32;

// Creates and shows the window over `screen`, its Image32 sized to it.
std::unique_ptr<QWidget> CreateSecondMonitorWindow(QScreen& screen);
// The Image32 of a window made by CreateSecondMonitorWindow.
Image32& SecondMonitorImage(QWidget& window);

}  // namespace ss
