// Item enter sounds: a picture item's own short sound, played once over the music when
// the item comes on screen. A new item's sound cuts the previous one off; the sound is
// extracted to "SSSnd" + its extension and deleted before the next one.
#pragma once

#include "package/package_reader.h"
#include "sound/media_player.h"

namespace ss {

class EnterSoundPlayer {
public:
    // The package and the player must outlive this object.
    EnterSoundPlayer(MediaPlayer& player, const Package& package);

    // A picture item (animated or not) is on screen: its sound plays unless there is
    // none (index -1: a sound still playing goes on), the music is muted or this is
    // the preview.
    void OnPictureShown(int enterSoundIndex, bool mute, bool preview);

    // Cuts off the sound playing and plays sound `index`. An index that names no sound, a chunk
    // that cannot be extracted or a file the player cannot open ends the call with one
    // line on stderr.
    void LoadEnterSound(int index);

    // The show finishes: the sound stops and its file is deleted.
    void Finish();

private:
    MediaPlayer& player_;
    const Package& package_;
};

}  // namespace ss
