// The show's music: the built-in melodies of the package or the user's own list of
// files, played one track at a time through one player, in list order or from a
// shuffle bag, once or looped. Each built-in track is extracted to "SSSND" + its
// extension while it plays, on a worker (a track may take hundreds of megabytes); the
// user's own files are played where they are and never deleted.
#pragma once

#include "package/extraction_job.h"
#include "package/package_reader.h"
#include "sound/media_player.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ss {

class RandomSource;

struct MusicSettings {
    bool Mute = false;
    bool Loop = false;
    bool ShuffleMelody = false;
    bool PlayOneRandom = false;
};

class MusicPlaylist {
public:
    // The package is read only (its melody table is copied); it and the player must
    // outlive the playlist. A built-in track plays once `post` has brought its
    // extraction's end to the playlist's thread.
    MusicPlaylist(MediaPlayer& player, RandomSource& random, const Package& package,
                  MusicSettings settings, ExtractionJob::Post post);

    // Playlist preparation: the user's own list when given (read from the settings'
    // "PlayList" key by the caller), else the package's melodies; one random track
    // when "PlayOneRandom" asks; the current track 0.
    void Prepare(std::optional<std::vector<std::string>> customPlaylist);

    // Start of the show's music; nothing when muted. False when the first track of the
    // user's own list could not be opened, an error the caller may report.
    bool Start();

    // Plays track `index`, a built-in one once it is extracted. Beyond the list, or a
    // missing file of the user's own list, plays nothing (the music stops there). False
    // when a file of the user's own list exists but cannot be played.
    bool LoadMelody(int index);
    // A built-in track is being extracted.
    bool Loading() const { return extraction_ != nullptr; }

    // A track's end: a successful one moves on to the next track, any other ends the
    // music.
    void OnTrackEnd(PlayEnd end);

    // The show finishes: an extraction stops, the player closes without telling, and a
    // built-in track's file is deleted.
    void Finish();
    // The window closes: the file of the current built-in track goes too.
    void DeleteCurrentTrackFile() const;

    // Told of every track that starts playing: its index and the file it plays from.
    void SetTrackStartedHandler(std::function<void(int index, const std::string& path)> onStarted) {
        onTrackStarted_ = std::move(onStarted);
    }

    int CurrentMelody() const { return currentMelody_; }
    int MelodyCount() const { return melodyCount_; }
    bool UsesCustomPlaylist() const { return customPlaylist_.has_value(); }

private:
    std::string BuiltInTrackFile(int index) const;
    void ChooseNextTrack();
    bool Play(const std::string& path);

    MediaPlayer& player_;
    RandomSource& random_;
    const Package& package_;
    MusicSettings settings_;
    std::vector<MelodyRecord> melodies_;
    std::optional<std::vector<std::string>> customPlaylist_;
    int melodyCount_ = 0;
    int currentMelody_ = 0;
    std::vector<int> shuffleBag_;
    bool shuffleExhausted_ = false;
    std::function<void(int, const std::string&)> onTrackStarted_;
    ExtractionJob::Post post_;
    // Last: its worker is stopped before anything its completion touches goes.
    std::unique_ptr<ExtractionJob> extraction_;
};

}  // namespace ss
