// Where the web build of the Flash player lives, and whether the host can start.
#pragma once

#include <QString>

namespace ss {

// The folder holding the player's "ruffle.js" and its core files, first found of:
// $SSPLAYER_RUFFLE_DIR; share/ssplayer/ruffle beside the program's folder (an
// installed player); the folder the build was configured with. Empty when none
// holds "ruffle.js".
QString FindRuffleFolder();

// Empty when the Flash host can start; otherwise one line naming what is missing
// (the web engine's helper process or the player's files).
QString FlashHostProblem();

}  // namespace ss
