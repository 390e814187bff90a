// Process-wide application state: the title shown as the caption of message boxes,
// whether dialogs may be shown and the verbose log.
#pragma once

#include <QString>

namespace ss {

QString ApplicationTitle();
void SetApplicationTitle(const QString& title);

// True when modal message boxes must not be shown: under the offscreen platform
// or with SSPLAYER_NO_DIALOGS set, where nobody could dismiss them. Their text
// still goes to stderr.
bool DialogsSuppressed();

// The player's --verbose option: a line on stderr for every music track started.
void SetVerboseLog(bool on);
bool VerboseLog();

}  // namespace ss
