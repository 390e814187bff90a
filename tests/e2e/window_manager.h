// A window manager (openbox) on the test's X server for as long as it lives:
// focus and stacking as a desktop user has them.
#pragma once

#include <QProcess>

namespace ss::e2e {

class WindowManager {
public:
    // Returns once openbox manages the screen; aborts the test program when it
    // does not come up.
    WindowManager();
    ~WindowManager();
    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;

private:
    QProcess openbox_;
};

}  // namespace ss::e2e
