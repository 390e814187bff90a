#include "sound/enter_sound.h"

#include <cstdio>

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
    if (index < 0 || size_t(index) >= package_.EnterSoundTable.size()) {
        std::fprintf(stderr, "ssplayer: the package has no enter sound %d\n", index);
        return;
    }
    const EnterSoundRecord& sound = package_.EnterSoundTable[size_t(index)];
    const std::string path = TempFilePath("SSSnd", sound.Extension);
    RemoveFile(path);
    if (const std::string failure = ExtractChunk(
            package_.FilePath, path, EnterSoundChunk(package_, sound), kMaxSoundFileBytes);
        !failure.empty()) {
        std::fprintf(stderr, "ssplayer: enter sound %d is left out: %s\n", index, failure.c_str());
        return;
    }
    if (player_.Open(path)) {
        player_.Play(nullptr);
    } else {
        std::fprintf(stderr, "ssplayer: cannot play enter sound %d (%s)\n", index, path.c_str());
    }
}

void EnterSoundPlayer::Finish() {
    player_.Close();
    RemoveFile(player_.FileName());
}

}  // namespace ss
