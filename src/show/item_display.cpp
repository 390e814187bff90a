#include "show/item_display.h"

#include <cstdio>

#include "platform/desktop_copy.h"
#include "platform/media_types.h"
#include "show/image32.h"
#include "transitions/step_tables.h"

namespace ss {
namespace {

constexpr int kFrameDelayMs = 9;

}  // namespace

ItemDisplay::ItemDisplay(const Package& package, int stretch, RandomSource& random, Image32& mainImage)
    : package_(package),
      mainImage_(mainImage),
      pictures_(package),
      composer_(package, stretch, pictures_, random),
      ui_(&mainImage),
      services_{ui_, clock_, random},
      transition_(services_),
      gif_(gifTimer_, [this](const QRect& changed) {
          animationTarget_->Paint(animationTarget_->Bitmap(), changed, changed);
      }) {
    composer_.PaintBackground(mainImage.Bitmap().size());
    composer_.LoadLogo();
}

void ItemDisplay::SetSecondMonitorImage(Image32* image) {
    gif_.Stop();
    secondImage_ = image;
}

ItemDisplay::Outcome ItemDisplay::LoadImage(const ItemChange& change, bool desktopStart) {
    const int index = change.Item;
    QImage frame = composer_.BeginFrame(index);
    if (desktopStart) {
        CopyDesktop(frame);
        mainImage_.Bitmap() = frame;
    }
    if (index < 0) {
        // With no item to follow, the desktop copy is all the show has to show.
        if (!desktopStart) return Outcome::Unchanged;
        mainImage_.ShowBitmap();
        return Outcome::Shown;
    }
    FlashPlaying = false;
    gif_.Stop();

    Image32* target = &mainImage_;
    if (!desktopStart) {
        const ItemRecord& item = package_.ItemTable[index];
        const ItemKind kind = ItemKindOf(item.Extension);
        if (kind == ItemKind::Video || kind == ItemKind::FlashMovie) {
            std::fprintf(stderr, "ssplayer: item %d (%s): no player for this kind of item; skipped\n", index,
                         item.Extension.c_str());
            return Outcome::Unchanged;
        }
        QImage firstPicture;
        std::optional<GifDecoder> gif;
        if (composer_.IsGifItem(index)) gif = OpenGif(index, firstPicture);
        try {
            if (gif)
                composer_.ComposePicture(index, frame, std::move(firstPicture));
            else
                composer_.ComposePicture(index, frame);
        } catch (const std::exception& error) {
            std::fprintf(stderr, "ssplayer: item %d (%s) cannot be shown: %s\n", index, item.Extension.c_str(),
                         error.what());
            return Outcome::Unchanged;
        }
        ShownItem = LoadedItem = index;
        MonitorToggle = secondImage_ != nullptr ? !MonitorToggle : true;
        if (!MonitorToggle) target = secondImage_;
        target->Bitmap() = frame;
        if (gif) {
            gif_.Load(std::move(*gif), {composer_.GifBackdrop(), composer_.PlacementRect(), &target->Bitmap()});
            animationTarget_ = target;
        }
    }
    if (OnPictureShown) OnPictureShown(package_.ItemTable[index].EnterSoundIndex);
    Outcome outcome = Show(frame, *target, change);
    FirstFrame = false;
    return outcome;
}

std::optional<GifDecoder> ItemDisplay::OpenGif(int index, QImage& firstPicture) {
    try {
        GifDecoder gif = pictures_.ItemGif(index);
        firstPicture = GifFramePicture(gif, 0, composer_.BackgroundColor());
        return gif;
    } catch (const GifError& error) {
        std::fprintf(stderr, "ssplayer: item %d (%s) does not animate: %s\n", index,
                     package_.ItemTable[index].Extension.c_str(), error.what());
        return std::nullopt;
    }
}

ItemDisplay::Outcome ItemDisplay::Show(QImage& frame, Image32& target, const ItemChange& change) {
    if (FirstFrame) {
        mainImage_.Paint(frame, frame.rect(), frame.rect());
        if (secondImage_ != nullptr) {
            secondImage_->Bitmap() = frame;
            secondImage_->ShowBitmap();
        }
        return Outcome::Shown;
    }
    // The frame has the window's client size: the screen in a show.
    int steps = StepsForWidth(frame.width(), change.Speed);
    if (!transition_.Start(target, frame, change.Effect, kFrameDelayMs, steps, OnTransitionEnd)) return Outcome::Shown;
    return Outcome::TransitionStarted;
}

}  // namespace ss
