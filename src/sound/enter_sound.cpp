#include "sound/enter_sound.h"

#include "package/chunk_extract.h"
#include "platform/warn.h"
#include "sound/media_files.h"

namespace ss {

EnterSoundPlayer::EnterSoundPlayer(MediaPlayer& player, const Package& package)
    : player_(player), package_(package) {}

void EnterSoundPlayer::OnPictureShown(int enterSoundIndex, bool mute, bool preview) {
    if (enterSoundIndex >= 0 && !mute && !preview) LoadEnterSound(enterSoundIndex);
}

void EnterSoundPlayer::LoadEnterSound(int index) {
    Finish();
    if (index < 0 || size_t(index) >= package_.EnterSoundTable.size()) {
        Warn("the package has no enter sound %d", index);
        return;
    }
    const EnterSoundRecord& sound = package_.EnterSoundTable[size_t(index)];
    const std::string path = TempFilePath("SSSnd", sound.Extension);
    RemoveFile(path);
    if (const std::string failure = ExtractChunk(
            package_.FilePath, path, EnterSoundChunk(package_, sound), kMaxSoundFileBytes);
        !failure.empty()) {
        Warn("enter sound %d is left out: %s", index, failure.c_str());
        return;
    }
    if (player_.Open(path)) {
        player_.Play(nullptr);
    } else {
        Warn("cannot play enter sound %d (%s)", index, path.c_str());
    }
}

void EnterSoundPlayer::Finish() {
    player_.Close();
    RemoveFile(player_.FileName());
}

}  // namespace ss
