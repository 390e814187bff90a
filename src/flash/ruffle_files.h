// Where the web build of the Flash player lives, and whether the host can start.
#pragma once

#include <QString>
#include <QStringList>

namespace ss {

// Where the player's files are looked for, in order: $SSPLAYER_RUFFLE_DIR;
// share/ssplayer/ruffle beside the program's folder; then, as a saver can live
// anywhere, beside the player on PATH and in the folder the player installs them
// in; the folder the build was configured with.
QStringList RuffleFolderCandidates();

// The first of `candidates` holding the player's "ruffle.js" (and its core
// files); empty when none does.
QString FindRuffleFolder(const QStringList& candidates = RuffleFolderCandidates());

// Empty when the Flash host can start; otherwise one line naming what is missing
// (the web engine's helper process or the player's files).
QString FlashHostProblem(const QStringList& ruffleCandidates = RuffleFolderCandidates());

}  // namespace ss
