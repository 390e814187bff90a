// A window of ours inside another program's window: the preview in a settings
// dialog's monitor picture, the show in the window xscreensaver draws in.
#pragma once

#include <QSize>
#include <QWidget>
#include <stdexcept>

namespace ss {

// The other program's window does not exist.
class ForeignWindowError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Makes `window` a frameless child at 0,0 of the X window `parent` and returns
// that window's size. `window` closes once `parent` is gone. Throws
// ForeignWindowError when `parent` does not exist.
QSize ReparentInto(QWidget& window, unsigned long parent);

// True when `window` lives inside another program's window, not as a top-level
// window.
bool InsideForeignWindow(const QWidget& window);

}  // namespace ss
