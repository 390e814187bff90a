/*
 * Plays a list of tracks one after another through a single player. Prepare fixes the list and its
 * count, Start loads the first track, and each successful end comes back through OnTrackEnd, which
 * closes the player, chooses the next index and loads it. The user's files go straight to Play,
 * while a built-in melody reaches it from the completion of its extraction job. Prepare has to run
 * before Start, because the index checks rely on the count it sets.
 */
#include "sound/music_playlist.h"

#include "package/temp_folder.h"
#include "platform/random.h"
#include "platform/warn.h"
#include "sound/media_files.h"

#include <utility>

namespace ss {

MusicPlaylist::MusicPlaylist(MediaPlayer& player, RandomSource& random, const Package& package,
                             MusicSettings settings, ExtractionJob::Post post)
    : player_(player),
      random_(random),
      package_(package),
      settings_(settings),
      post_(std::move(post)) {}

void MusicPlaylist::Prepare(std::optional<std::vector<std::string>> customPlaylist) {
    customPlaylist_ = std::move(customPlaylist);
    melodies_ = package_.MelodyTable;
    melodyCount_ = int(customPlaylist_ ? customPlaylist_->size() : melodies_.size());
    if (settings_.PlayOneRandom && melodyCount_ > 1) {
        const int chosen = random_.Next(melodyCount_);
        if (customPlaylist_) {
            (*customPlaylist_)[0] = (*customPlaylist_)[size_t(chosen)];
        } else {
            melodies_[0] = melodies_[size_t(chosen)];
        }
        // The chosen track now sits in slot 0; the others stay stored, but the count of 1 keeps
        // the index checks from reaching them.
        melodyCount_ = 1;
    }
    currentMelody_ = 0;
    shuffleBag_.clear();
    shuffleExhausted_ = false;
}

bool MusicPlaylist::Start() {
    if (settings_.Mute) return true;
    if (settings_.ShuffleMelody) {
        // A made-up end draws the first track from the bag. Its load result is not passed on, so
        // Start returns true here even when the drawn file cannot be opened.
        OnTrackEnd(PlayEnd::Successful);
        return true;
    }
    return LoadMelody(currentMelody_);
}

bool MusicPlaylist::LoadMelody(int index) {
    if (index < 0 || index >= melodyCount_) return true;
    if (customPlaylist_) {
        const std::string& path = (*customPlaylist_)[size_t(index)];
        return !FileExists(path) || Play(path);
    }
    const std::string path = BuiltInTrackFile(index);
    // The last job, if any, goes first: its file may have this same name.
    extraction_.reset();
    extraction_ = std::make_unique<ExtractionJob>(
        package_.FilePath, path, MelodyChunk(package_, melodies_[size_t(index)]),
        kMaxSoundFileBytes, post_, [this, index, path](const std::string& failure) {
            extraction_.reset();
            if (failure.empty())
                Play(path);
            else
                Warn("melody %d is left out: %s", index, failure.c_str());
        });
    return true;
}

bool MusicPlaylist::Play(const std::string& path) {
    player_.Close();
    if (!player_.Open(path)) {
        Warn("cannot play the music file %s", path.c_str());
        return false;
    }
    player_.Play([this](PlayEnd end) { OnTrackEnd(end); });
    if (onTrackStarted_) onTrackStarted_(currentMelody_, path);
    return true;
}

void MusicPlaylist::OnTrackEnd(PlayEnd end) {
    if (end != PlayEnd::Successful) return;
    player_.CancelEndNotification();
    player_.Close();
    // Has to precede ChooseNextTrack, which changes the index that the file's name is derived
    // from.
    if (!customPlaylist_ && currentMelody_ >= 0 && currentMelody_ < melodyCount_) {
        RemoveFile(BuiltInTrackFile(currentMelody_));
    }
    ChooseNextTrack();
    if (currentMelody_ >= 0 && currentMelody_ < melodyCount_) LoadMelody(currentMelody_);
}

void MusicPlaylist::ChooseNextTrack() {
    if (!settings_.ShuffleMelody) {
        ++currentMelody_;
        // With three tracks, index 2 becomes 3: looping wraps it to 0, otherwise it stays 3 and
        // OnTrackEnd loads nothing.
        if (currentMelody_ >= melodyCount_ && settings_.Loop) currentMelody_ = 0;
        return;
    }
    if (shuffleBag_.empty() && !shuffleExhausted_) {
        for (int i = 0; i < melodyCount_; ++i) shuffleBag_.push_back(i);
        for (int j = 0; j < melodyCount_; ++j) {
            // With three tracks and draws of 2, 0, 1, the bag goes from 0 1 2 to 2 1 0, 1 2 0 and
            // 1 0 2; taken from the back, it plays 2, 0, 1.
            std::swap(shuffleBag_[size_t(j)], shuffleBag_[size_t(random_.Next(melodyCount_))]);
        }
    }
    if (shuffleBag_.empty()) {
        currentMelody_ = -1;
        return;
    }
    currentMelody_ = shuffleBag_.back();
    shuffleBag_.pop_back();
    // Set with the last draw, so the next call finds the bag empty, does not refill it and ends
    // with -1.
    if (shuffleBag_.empty() && !settings_.Loop) shuffleExhausted_ = true;
}

void MusicPlaylist::Finish() {
    extraction_.reset();
    player_.CancelEndNotification();
    player_.Close();
    if (!customPlaylist_ && !player_.FileName().empty()) RemoveFile(player_.FileName());
}

void MusicPlaylist::DeleteCurrentTrackFile() const {
    if (!customPlaylist_ && currentMelody_ >= 0 && currentMelody_ < melodyCount_) {
        RemoveFile(BuiltInTrackFile(currentMelody_));
    }
}

std::string MusicPlaylist::BuiltInTrackFile(int index) const {
    return TempFilePath("SSSND", melodies_[size_t(index)].Extension);
}

}  // namespace ss
