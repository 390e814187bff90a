// The picture libraries' own messages. libtiff prints a line for every odd tag of a
// damaged file (hundreds for one picture) and Qt's image plugins pass on libpng's and
// libjpeg's warnings; the player says in one line of its own why a picture is not
// shown, so these are silenced.
#pragma once

namespace ss {

// Silences them for the rest of the process; calling it again does nothing. Qt's
// plugin categories stay silent unless QT_LOGGING_RULES turns them on again.
void SilenceDecoderMessages();

}  // namespace ss
