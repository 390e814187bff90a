// SaverWindow's video and Flash items: PanelDisplay and its players, made at show
// start, and what the scheduler asks of them.
#include <QGuiApplication>
#include <QScreen>

#include "show/item_display.h"
#include "show/media_panel.h"
#include "show/saver_window.h"

namespace ss {

void SaverWindow::StartMedia() {
    // The panel is a widget, placed in the window's logical pixels.
    media_ = std::make_unique<MediaPanel>(*this, QGuiApplication::primaryScreen()->size(),
                                          package_, settings_, random_);
    display_->PlayMedia = [this](int index, ItemKind kind, const std::string& file, int sizeMode) {
        return PlayMediaItem(index, kind, file, sizeMode);
    };
    media_->OnFlashEnded = [this] { scheduler_->AdvanceNow(); };
    media_->OnFlashDrawn = [this] { scheduler_->ItemDrawn(); };
}

bool SaverWindow::PlayMediaItem(int index, ItemKind kind, const std::string& file, int sizeMode) {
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
    return true;
}

bool SaverWindow::VideoPlaying() const { return media_ && media_->VideoPlaying(); }
bool SaverWindow::FlashPlaying() const { return media_ && media_->FlashPlaying(); }

void SaverWindow::CloseAndStopFlash() { media_->CloseAndStopFlash(); }

}  // namespace ss
