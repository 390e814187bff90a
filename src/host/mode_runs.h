// Each mode in its one window: the show window, the preview, the configuration
// dialog; the password change needs none.
#pragma once

#include "host/command_line.h"
#include "host/saver_mode.h"
#include "host/show_package.h"

namespace ss {

// Creates the window of `mode` for the package in `commandLine`, runs the event
// loop and returns the program's exit status. A show plays `showPackage`, read
// before; without it the show reads the package itself. Throws
// ForeignWindowError when the window the mode names does not exist.
int RunMode(const CommandLine& commandLine, const SaverMode& mode,
            ShowPackage* showPackage = nullptr);

}  // namespace ss
