// The screen-saver mode the command line asks for: a preview, the full-screen
// show, the configuration dialog or the password change.
#pragma once

#include <QString>
#include <QStringList>

#include "host/command_line.h"

namespace ss {

enum class ModeKind { Preview, Show, Configuration, PasswordChange };

struct SaverMode {
    ModeKind Kind = ModeKind::Configuration;
    // The X window the preview goes in (-1: a window of its own), or the one the
    // show fills (xscreensaver's; 0 or less: a full-screen window of its own).
    long long Window = 0;
    // The preview fills its window instead of taking 152 x 112 of it.
    bool PreviewFillsWindow = false;
    // A presentation: the show, whatever the mode argument says.
    bool Presentation = false;
    // "/s": a password may be asked for before the show closes.
    bool AsksPassword = false;
    // "/c": the settings dialog that asked comes to the front once the dialog is up.
    bool FromDisplayProperties = false;
};

// The upper-cased character after the first one of the first argument; empty
// without one.
QString ModeLetterOf(const QStringList& arguments);

// The presentation rule: a program started under a name ending in ".EXE" runs as
// a presentation, the full-screen show whatever the mode argument says.
bool IsPresentationName(const QString& startName);

// The mode of `commandLine`: its mode argument ("/p", "/s", "/a"; anything else is
// the configuration) with its window, or a presentation by its start name.
SaverMode ModeOf(const CommandLine& commandLine);

}  // namespace ss
