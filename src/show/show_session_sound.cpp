// The show's music and item enter sounds: what the package and the settings ask
// for is decided before the first item, the players come once its frame is on
// screen.
#include "platform/registry.h"
#include "platform/start_trace.h"
#include "platform/warn.h"
#include "settings/playlist_store.h"
#include "show/item_display.h"
#include "show/media_panel.h"
#include "show/show_session.h"
#include "sound/enter_sound.h"
#include "sound/media_plugin_loader.h"
#include "sound/music_playlist.h"
#include "windows/application_state.h"

namespace ss {

// An enter sound is never a preview's: the preview shows no items.
constexpr bool kNoPreview = false;

void ShowSession::PrepareSound() {
    const Settings& s = settings_;
    musicWanted_ = !s.Mute && (s.UseCustomPlaylist || !package_.MelodyTable.empty());
    enterSoundsWanted_ = !s.Mute && !package_.EnterSoundTable.empty();
    videoWanted_ = HasVideoItems(package_);
    display_->OnPictureShown = [this](int enterSoundIndex) {
        // Called once the picture's frame is composed: the plugins' libraries load on
        // a worker while the frame is painted, ready when the sound starts after it.
        if (musicWanted_ || enterSoundsWanted_) PreloadMediaPlugin(MediaKind::Sound);
        if (videoWanted_) PreloadMediaPlugin(MediaKind::Video);
        if (enterSounds_)
            enterSounds_->OnPictureShown(enterSoundIndex, settings_.Mute, kNoPreview);
        else if (enterSoundIndex >= 0)
            pendingEnterSound_ = enterSoundIndex;
    };
}

void ShowSession::StartSound() {
    if (closed_) return;
    const Settings& s = settings_;
    // A sound is extracted on a worker, which hands it back here to play.
    const auto post = [this](std::function<void()> task) { soundInvoker_.Post(std::move(task)); };
    if (musicWanted_ && (musicPlayer_ = CreateMediaPlayer(MediaKind::Sound))) {
        musicPlayer_->SetSoundStartedHandler([this] {
            MarkStartStage("music");
            if (!closed_) media_->StartFlashHost();
        });
        music_ = std::make_unique<MusicPlaylist>(
            *musicPlayer_, random_, package_,
            MusicSettings{s.Mute, s.Loop, s.ShuffleMelody, s.PlayOneRandom}, post);
        std::optional<std::vector<std::string>> ownPlaylist;
        if (s.UseCustomPlaylist)
            ownPlaylist = LoadPlaylist(Registry::CurrentUser(), package_.Strings.SaverName());
        music_->Prepare(std::move(ownPlaylist));
        if (VerboseLog()) {
            music_->SetTrackStartedHandler([](int index, const std::string& path) {
                Warn("playing melody %d: %s", index, path.c_str());
            });
        }
        music_->Start();
    }
    if (enterSoundsWanted_ && (enterSoundPlayer_ = CreateMediaPlayer(MediaKind::Sound))) {
        enterSounds_ = std::make_unique<EnterSoundPlayer>(*enterSoundPlayer_, package_, post);
        enterSounds_->OnPictureShown(std::exchange(pendingEnterSound_, -1), s.Mute, kNoPreview);
    }
}

}  // namespace ss
