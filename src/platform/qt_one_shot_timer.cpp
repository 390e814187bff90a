#include "platform/qt_one_shot_timer.h"

#include <utility>

namespace ss {

QtOneShotTimer::QtOneShotTimer(std::function<void()> onTimeout) {
    timer_.setSingleShot(true);
    // A coarse timer may fire 5 % early: a GIF frame or the control bar would go too soon.
    timer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer_, &QTimer::timeout, std::move(onTimeout));
}

void QtOneShotTimer::Start(int intervalMs) { timer_.start(intervalMs); }

void QtOneShotTimer::Stop() { timer_.stop(); }

}  // namespace ss
