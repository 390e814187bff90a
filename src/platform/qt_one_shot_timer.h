// The one-shot timer on the Qt event loop of the calling thread.
#pragma once

#include <QTimer>
#include <functional>

#include "platform/one_shot_timer.h"

namespace ss {

class QtOneShotTimer final : public OneShotTimer {
public:
    explicit QtOneShotTimer(std::function<void()> onTimeout);

    void Start(int intervalMs) override;
    void Stop() override;

private:
    QTimer timer_;
};

}  // namespace ss
