// The rules that decide, for each input the application receives during a show,
// whether the show ends and what else the input does (show the pointer or the
// control bar, step on, choose the F1 address, set the wallpaper). No window is
// needed: the show window's application-wide event filter feeds inputs in and
// carries the decisions out.
#pragma once

#include <QPoint>
#include <optional>

namespace ss {

enum class InputKind {
    MouseMove,
    KeyDown,  // also a key pressed with Alt
    KeyUp,
    LeftButton,
    RightButton,
    MiddleButton,
    Activation,  // the application lost the activation to another program
    Other,
};

struct ExitSettings {
    bool ExitMouseMove = false;
    bool ExitMouseButton = false;
    bool ExitKeyboard = false;
    bool ExitESC = false;
    bool PresentationMode = false;
    bool AllowWallpaperKey = false;
};

struct ExitDecision {
    bool Close = false;
    bool ShowCursor = false;           // switch the pointer to visible
    bool ShowPresentationBar = false;  // show the control bar and restart its hide timer
    bool NextItem = false;             // presentation: a click outside the control bar
    bool UseF1Url = false;             // the exit address becomes F1Url (when it has one)
    bool SetWallpaper = false;
    bool operator==(const ExitDecision&) const = default;
};

class ExitConditions {
public:
    // A move counts only beyond this many pixels in x or in y.
    static constexpr int kMoveThreshold = 5;

    explicit ExitConditions(const ExitSettings& settings) : settings_(settings) {}

    // The reference point of the mouse-move exit, recorded when the window shows.
    void SetLastCursorPos(QPoint position) { lastCursorPos_ = position; }
    // For a platform that does not tell the pointer's position before it moves over
    // the window (Wayland): the first move becomes the reference.
    void ForgetLastCursorPos() { lastCursorPos_.reset(); }
    std::optional<QPoint> LastCursorPos() const { return lastCursorPos_; }

    // While suspended (the close check runs) every input is ignored.
    void SetSuspended(bool suspended) { suspended_ = suspended; }
    bool Suspended() const { return suspended_; }

    // `key` is a Qt::Key for key inputs; `cursor` the pointer position now;
    // `cursorInPresentationBar` whether it lies inside the control bar.
    ExitDecision Decide(InputKind kind, int key, QPoint cursor, bool cursorInPresentationBar);

private:
    ExitSettings settings_;
    std::optional<QPoint> lastCursorPos_;
    bool suspended_ = false;
};

}  // namespace ss
