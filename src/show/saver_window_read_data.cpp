// SaverWindow::ReadData: the package, the user's settings and what the show
// prepares from them before the first item.
#include <QGuiApplication>
#include <QMessageBox>
#include <QPointer>
#include <cstdio>

#include "package/ui_string_table.h"
#include "package/windows1252.h"
#include "panel/config_panel.h"
#include "panel/web_banner.h"
#include "platform/file_names.h"
#include "platform/registry.h"
#include "platform/start_trace.h"
#include "platform/warn.h"
#include "settings/playlist_store.h"
#include "settings/user_settings.h"
#include "show/application_state.h"
#include "show/cursor_visibility.h"
#include "show/item_display.h"
#include "show/media_panel.h"
#include "show/message_box.h"
#include "show/saver_window.h"
#include "sound/enter_sound.h"
#include "sound/media_plugin_loader.h"
#include "sound/music_playlist.h"

namespace ss {

bool SaverWindow::ReadData(bool FromConfigPanel) {
    try {
        package_ = ReadPackage(EncodeFileName(programFile_), !FromConfigPanel);
        MarkStartStage("package");
        if (FromConfigPanel) panel_->SetWebBanner(package_, LoadBannerImage(package_));
        LoadUiStringTable(package_.Strings.UiStringTableText(), "Screen Saver");
        if (FromConfigPanel) panel_->RenameFormControls();
        settings_ = ReadUserSettings(Registry::CurrentUser(), package_);
        if (FromConfigPanel)
            panel_->Fill(package_, settings_, static_cast<int>(QGuiApplication::screens().size()));
        exitUrl_ = FromWindows1252(package_.Strings.ExitUrl());
        const QString saverName = FromWindows1252(package_.Strings.SaverName());
        SetApplicationTitle(saverName);
        setWindowTitle(saverName);
        if (!FromConfigPanel) {
            display_ =
                std::make_unique<ItemDisplay>(package_, settings_.Stretch, random_, *mainView_);
            // The worker's completion is served after it has cleared its flags: the
            // show may have been closed in between.
            display_->OnTransitionEnd = [window = QPointer<SaverWindow>(this)] {
                if (window && !window->closed_ && window->scheduler_)
                    window->scheduler_->OnTransitionEnded();
            };
        }
        if (presentationMode_) ForcePresentationExitSettings(settings_);
        if (!FromConfigPanel) PrepareSound();
        const Settings& s = settings_;
        exitConditions_.emplace(ExitSettings{s.ExitMouseMove, s.ExitMouseButton, s.ExitKeyboard,
                                             s.ExitESC, presentationMode_,
                                             package_.Header.AllowWallpaperKey});
        return true;
    } catch (const RegistryError& error) {
        // The generic box would send the user looking at the package.
        return FailReading(QStringLiteral("The settings file could not be read:\n%1\n\nDelete "
                                          "the file (or correct it) to return to the default "
                                          "settings.")
                               .arg(QString::fromLocal8Bit(error.what())));
    } catch (const std::exception& error) {
        // The box's reasons are those of another system: stderr gets the real one.
        Warn("%s: %s", EncodeFileName(programFile_).c_str(), error.what());
        return FailReading(QString::fromLatin1(kPackageErrorText), Echo::BoxOnly);
    }
}

bool SaverWindow::FailReading(const QString& message, Echo echo) {
    display_.reset();
    ShowCursor(true);
    ShowMessageBox(QMessageBox::Critical, message, echo);
    termination_.Request(1);
    return false;
}

void SaverWindow::PrepareSound() {
    const Settings& s = settings_;
    musicWanted_ = !s.Mute && (s.UseCustomPlaylist || !package_.MelodyTable.empty());
    enterSoundsWanted_ = !s.Mute && !package_.EnterSoundTable.empty();
    mediaWanted_ = musicWanted_ || enterSoundsWanted_ || HasVideoItems(package_);
    display_->OnPictureShown = [this](int enterSoundIndex) {
        // Called once the picture's frame is composed: the plugin's libraries load on
        // a worker while the frame is painted, ready when the sound starts after it.
        if (mediaWanted_) PreloadMediaPlugin();
        if (enterSounds_)
            enterSounds_->OnPictureShown(enterSoundIndex, settings_.Mute, previewMode_);
        else if (enterSoundIndex >= 0)
            pendingEnterSound_ = enterSoundIndex;
    };
}

void SaverWindow::StartSound() {
    if (closed_) return;
    const Settings& s = settings_;
    if (musicWanted_ && (musicPlayer_ = CreateMediaPlayer(MediaKind::Sound))) {
        musicPlayer_->SetSoundStartedHandler([] { MarkStartStage("music"); });
        music_ = std::make_unique<MusicPlaylist>(
            *musicPlayer_, random_, package_,
            MusicSettings{s.Mute, s.Loop, s.ShuffleMelody, s.PlayOneRandom});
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
        enterSounds_ = std::make_unique<EnterSoundPlayer>(*enterSoundPlayer_, package_);
        enterSounds_->OnPictureShown(std::exchange(pendingEnterSound_, -1), s.Mute, previewMode_);
    }
}

}  // namespace ss
