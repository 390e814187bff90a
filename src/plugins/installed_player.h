// A saver is a copy of the player that can live anywhere (a download folder, a
// mail attachment): the files that come with the player are then found beside
// the player installed on the system.
#pragma once

#include <QString>
#include <QStringList>

namespace ss {

// `relative` to the folder of the `ssplayer` program found on PATH (links
// resolved); empty when there is none.
QString BesideInstalledPlayer(const QString& relative);

// Where files that come with the player are looked for, in order: `chosen` (the
// folder the user names in an environment variable), `besideProgram` (beside the
// running program), `relative` beside the player on PATH, the folder the player
// installs them in, the one the build made them in; empty and repeated entries left
// out.
QStringList PlayerFileFolders(const QString& chosen, const QString& besideProgram,
                              const QString& relative, const QString& installed,
                              const QString& built);

}  // namespace ss
