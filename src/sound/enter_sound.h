// Item enter sounds: a picture item's own short sound, played once over the music when
// the item comes on screen. A new item's sound cuts the previous one off; the sound is
// extracted to "SSSnd" + its extension, on a worker, and deleted before the next one.
#pragma once

#include <memory>

#include "package/extraction_job.h"
#include "package/package_reader.h"
#include "sound/media_player.h"

namespace ss {

class EnterSoundPlayer {
public:
    // The package and the player must outlive this object. A sound plays once `post`
    // has brought its extraction's end to this object's thread.
    EnterSoundPlayer(MediaPlayer& player, const Package& package, ExtractionJob::Post post);

    // A picture item (animated or not) is on screen: its sound plays unless there is
    // none (index -1: a sound still playing goes on), the music is muted or this is
    // the preview.
    void OnPictureShown(int enterSoundIndex, bool mute, bool preview);

    // Cuts off the sound playing (or still being extracted) and plays sound `index` once
    // it is extracted. An index that names no sound, a chunk that cannot be extracted or
    // a file the player cannot open costs one line on stderr.
    void LoadEnterSound(int index);
    // A sound is being extracted.
    bool Loading() const { return extraction_ != nullptr; }

    // The show finishes: the sound stops and its file is deleted.
    void Finish();

private:
    void Play(int index, const std::string& path);

    MediaPlayer& player_;
    const Package& package_;
    ExtractionJob::Post post_;
    // Last: its worker is stopped before anything its completion touches goes.
    std::unique_ptr<ExtractionJob> extraction_;
};

}  // namespace ss
