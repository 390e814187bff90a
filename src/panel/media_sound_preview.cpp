#include "panel/media_sound_preview.h"

#include <cstdio>

namespace ss {

void MediaSoundPreview::Play(const QString& path) {
    player_.Close();
    // The editor has already told the user about a missing file; anything else that
    // cannot play is a damaged or unknown format.
    if (!player_.Open(path.toStdString())) {
        std::fprintf(stderr, "ssplayer: cannot play %s\n", qPrintable(path));
        return;
    }
    player_.Play(nullptr);
}

}  // namespace ss
