// Keeps the X server's own screen saver (blanking, DPMS) from starting while a
// show runs, the way a running screen saver keeps the system from starting another.
#pragma once

namespace ss {

// Suspends (true) or resumes (false) the X screen saver; nested calls count.
// Does nothing without an X11 display or the MIT-SCREEN-SAVER extension.
void SuspendX11ScreenSaver(bool suspend);

}  // namespace ss
