// Process-wide application state: the title shown as the caption of message boxes
// and the termination request that start-up code raises instead of exiting at once.
#pragma once

#include <QString>

namespace ss {

QString ApplicationTitle();
void SetApplicationTitle(const QString& title);

// Asks the entry to end the process with `status` instead of running (or after
// leaving) the event loop. The first request's status wins.
void RequestTermination(int status);
bool TerminationRequested();
int TerminationStatus();

// True when modal message boxes must not be shown: under the offscreen platform
// or with SSPLAYER_NO_DIALOGS set, where nobody could dismiss them. Their text
// still goes to stderr.
bool DialogsSuppressed();

// The player's --verbose option: a line on stderr for every music track started.
void SetVerboseLog(bool on);
bool VerboseLog();

}  // namespace ss
