// A saver is a copy of the player that can live anywhere (a download folder, a
// mail attachment): the files that come with the player are then found beside
// the player installed on the system.
#pragma once

#include <QString>

namespace ss {

// `relative` to the folder of the `ssplayer` program found on PATH (links
// resolved); empty when there is none.
QString BesideInstalledPlayer(const QString& relative);

}  // namespace ss
