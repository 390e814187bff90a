/*
 * Turns an index in the package's sound table into a playing sound: an ExtractionJob writes the
 * chunk to a temporary file, and its completion opens that file in the player. Each load goes
 * through Finish first, so one extraction at most is under way.
 */
#include "sound/enter_sound.h"

#include "package/temp_folder.h"
#include "platform/warn.h"
#include "sound/media_files.h"

namespace ss {

EnterSoundPlayer::EnterSoundPlayer(MediaPlayer& player, const Package& package,
                                   ExtractionJob::Post post)
    : player_(player), package_(package), post_(std::move(post)) {}

void EnterSoundPlayer::OnPictureShown(int enterSoundIndex, bool mute, bool preview) {
    if (enterSoundIndex >= 0 && !mute && !preview) LoadEnterSound(enterSoundIndex);
}

void EnterSoundPlayer::LoadEnterSound(int index) {
    // Done before the index is checked, so a bad index silences the earlier sound too.
    Finish();
    if (index < 0 || size_t(index) >= package_.EnterSoundTable.size()) {
        Warn("the package has no enter sound %d", index);
        return;
    }
    const EnterSoundRecord& sound = package_.EnterSoundTable[size_t(index)];
    const std::string path = TempFilePath("SSSnd", sound.Extension);
    // Finish deletes only the file last given to the player, not one left by a cut-off extraction.
    RemoveFile(path);
    extraction_ = std::make_unique<ExtractionJob>(
        package_.FilePath, path, EnterSoundChunk(package_, sound), kMaxSoundFileBytes, post_,
        [this, index, path](const std::string& failure) {
            extraction_.reset();
            if (failure.empty())
                Play(index, path);
            else
                Warn("enter sound %d is left out: %s", index, failure.c_str());
        });
}

void EnterSoundPlayer::Play(int index, const std::string& path) {
    if (player_.Open(path)) {
        player_.Play(nullptr);
    } else {
        Warn("cannot play enter sound %d (%s)", index, path.c_str());
    }
}

void EnterSoundPlayer::Finish() {
    extraction_.reset();
    player_.Close();
    // An empty name, as before the first Open, deletes nothing.
    RemoveFile(player_.FileName());
}

}  // namespace ss
