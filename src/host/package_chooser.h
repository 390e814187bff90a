// The file chooser a desktop menu entry starts with: no saver file was named.
#pragma once

#include <QString>

namespace ss {

struct CommandLine;

// The chooser's filters: saver files first (.scr and .exe, in any case), then all.
QString SaverFileFilter();

// The saver file the user picked, absolute; empty when the chooser was cancelled.
QString ChoosePackageFile();

// Starts the player anew on `file` with the rest of `commandLine` (mode, --verbose);
// false, said on stderr, when it cannot be started.
bool PlayChosenPackage(const QString& file, const CommandLine& commandLine);

}  // namespace ss
