/*
 * Runs the frame timer on a QTimer: the callback is connected once, and each Start arms a single
 * shot of it.
 */
#include "render/qt_frame_timer.h"

#include <utility>

namespace ss {

QtFrameTimer::QtFrameTimer(std::function<void()> onTimeout) {
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer_, &QTimer::timeout, std::move(onTimeout));
}

void QtFrameTimer::Start(int intervalMs) { timer_.start(intervalMs); }

void QtFrameTimer::Stop() { timer_.stop(); }

}  // namespace ss
