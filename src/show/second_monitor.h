// The borderless window that covers the second monitor with its own FrameView.
#pragma once

#include <QScreen>
#include <QWidget>
#include <memory>

namespace ss {

class FrameView;

// Creates and shows the window over `screen`, its FrameView sized to it.
std::unique_ptr<QWidget> CreateSecondMonitorWindow(QScreen& screen);
// The FrameView of a window made by CreateSecondMonitorWindow.
FrameView& SecondMonitorView(QWidget& window);

}  // namespace ss
