// The animation timer on the Qt event loop of the calling thread.
#pragma once

#include <QTimer>
#include <functional>

#include "render/gif_animation.h"

namespace ss {

class QtFrameTimer : public FrameTimer {
public:
    explicit QtFrameTimer(std::function<void()> onTimeout);

    void Start(int intervalMs) override;
    void Stop() override;

private:
    QTimer timer_;
};

}  // namespace ss
