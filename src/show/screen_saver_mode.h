// The screen-saver mode component as the main window uses it. The component
// itself lives with the program entry; the window only sees this interface, so
// the show can be driven without one in tests.
#pragma once

#include <QWidget>
#include <functional>
#include <memory>

namespace ss {

class ScreenSaverMode {
public:
    // Destruction restores what the activations changed in the system.
    virtual ~ScreenSaverMode() = default;
    // Runs the one activation the command line's mode argument asks for.
    virtual void ActivateFromCommandLine() = 0;
    virtual void ActivateMainSaver() = 0;
    // True when the full-screen saver may close.
    virtual bool VerifyPassword() = 0;
};

// What the window does for the mode the component chose.
struct ModeHandlers {
    std::function<void()> EnterPreview;
    std::function<void()> EnterShow;
    std::function<void()> OpenConfiguration;
    // The mode's work is done: the program ends with `status`.
    std::function<void(int status)> Terminate;
};

// Builds the mode component for the window being created.
using ModeFactory =
    std::function<std::unique_ptr<ScreenSaverMode>(QWidget& form, ModeHandlers handlers)>;

}  // namespace ss
