// The show's video and Flash items (PanelDisplay and its players, made at show
// start, and what the scheduler asks of them) and the current picture as the
// desktop's wallpaper.
#include <QGuiApplication>
#include <QScreen>

#include "package/chunk_extract.h"
#include "platform/picture_loader.h"
#include "platform/warn.h"
#include "show/frame_view.h"
#include "show/item_display.h"
#include "show/media_panel.h"
#include "show/show_session.h"
#include "windows/chunk_picture.h"
#include "windows/wallpaper.h"

namespace ss {

void ShowSession::StartMedia() {
    // The panel is a widget, placed in the window's logical pixels.
    media_ = std::make_unique<MediaPanel>(window_, QGuiApplication::primaryScreen()->size(),
                                          package_, settings_, random_);
    // The display plays what it cannot compose through the panel beside it.
    display_->PlayMedia = [this](int index, ItemKind kind, const std::string& file, int sizeMode) {
        return PlayMediaItem(index, kind, file, sizeMode);
    };
    display_->OnItemLoaded = [this](ItemDisplay::Outcome outcome) {
        if (outcome == ItemDisplay::Outcome::Shown) AnimateGif();
        scheduler_->StartItemTime();
    };
    media_->OnFlashEnded = [this] { scheduler_->AdvanceNow(); };
    media_->OnFlashDrawn = [this] { scheduler_->ItemDrawn(); };
}

bool ShowSession::PlayMediaItem(int index, ItemKind kind, const std::string& file, int sizeMode) {
    if (kind == ItemKind::Video) {
        if (!media_->PlayVideo(file, sizeMode, [this] { scheduler_->AdvanceNow(); })) return false;
        SetEnabled(false);  // the video's end brings the next item
    } else {
        const std::optional<FlashItemPlan> plan =
            media_->PlayFlash(file, sizeMode, scheduler_->ItemDuration(index));
        if (!plan) return false;
        if (plan->StoredDuration) scheduler_->SetItemDuration(index, *plan->StoredDuration);
    }
    settings_.DesktopStart = false;
    // A first item played by the panel leaves the view unpainted: it is the first
    // frame. Queued, as the display is still in its call.
    if (!firstFrameOut_)
        QMetaObject::invokeMethod(
            media_.get(), [this] { StartAfterFirstFrame(); }, Qt::QueuedConnection);
    return true;
}

bool ShowSession::VideoPlaying() const { return media_ && media_->VideoPlaying(); }
bool ShowSession::FlashPlaying() const { return media_ && media_->FlashPlaying(); }

void ShowSession::CloseAndStopFlash() { media_->CloseAndStopFlash(); }

void ShowSession::SetCurrentImageAsWallpaper() {
    const int item = display_->ShownItem();
    if (item < 0 || static_cast<size_t>(item) >= package_.ItemTable.size()) return;
    const ItemRecord& record = package_.ItemTable[item];
    const ItemKind kind = ItemKindOf(record.Extension);
    if (kind == ItemKind::Video || kind == ItemKind::FlashMovie) return;
    DrawWallpaperNotice(mainView_.Bitmap());
    // A running transition puts its own frames on screen; the notice shows after it.
    if (!TransitionRunning()) mainView_.ShowBitmap();
    QImage picture;
    try {
        picture = ExtractPicture(package_.FilePath, ItemChunk(package_, record), "SSWIMG",
                                 record.Extension);
    } catch (const PictureError& error) {
        Warn("the wallpaper was not set: item %d: %s", item, error.what());
        return;
    }
    SetPictureAsWallpaper(picture, settings_.Stretch == 1 ? WallpaperPlacement::Stretched
                                                          : WallpaperPlacement::Centred);
}

}  // namespace ss
