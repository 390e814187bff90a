/*
 * Plays one picture's sound at a time by extracting its package chunk to a temporary file and
 * opening that in the player.
 */
#include "sound/enter_sound.h"

#include "package/chunk_extract.h"
#include "sound/media_files.h"

namespace ss {

EnterSoundPlayer::EnterSoundPlayer(MediaPlayer& player, const Package& package)
    : player_(player), package_(package) {}

void EnterSoundPlayer::OnPictureShown(int enterSoundIndex, bool mute, bool preview) {
    if (enterSoundIndex >= 0 && !mute && !preview) LoadEnterSound(enterSoundIndex);
}

void EnterSoundPlayer::LoadEnterSound(int index) {
    Finish();
    // Finish has already run, so an index outside the table still cuts off the running sound.
    if (index < 0 || size_t(index) >= package_.EnterSoundTable.size()) return;
    const EnterSoundRecord& sound = package_.EnterSoundTable[size_t(index)];
    const std::string path = TempFilePath("SSSnd", sound.Extension);
    RemoveFile(path);
    ExtractChunk(package_.FilePath, path, EnterSoundChunk(package_, sound));
    if (player_.Open(path)) player_.Play(nullptr);
}

void EnterSoundPlayer::Finish() {
    player_.Close();
    // The player keeps the name after Close, so the file can be deleted once unloaded.
    RemoveFile(player_.FileName());
}

}  // namespace ss
