#include "show/item_display.h"

#include <cstdio>

#include "platform/desktop_copy.h"
#include "show/image32.h"
#include "show/item_kind.h"
#include "transitions/step_tables.h"

namespace ss {
namespace {

constexpr int kFrameDelayMs = 9;

}  // namespace

ItemDisplay::ItemDisplay(Package& package, std::string& effectSelection, RandomSource& random, Image32& mainImage,
                         std::function<int(const std::string&)> randomEffect)
    : package_(package),
      effectSelection_(effectSelection),
      mainImage_(mainImage),
      randomEffect_(std::move(randomEffect)),
      pictures_(package),
      composer_(package, pictures_, random),
      ui_(&mainImage),
      services_{ui_, clock_, random},
      transition_(services_) {
    composer_.PaintBackground(mainImage.Bitmap().size());
    composer_.LoadLogo();
}

ItemDisplay::Outcome ItemDisplay::LoadImage(int index, bool desktopStart) {
    QImage frame = composer_.BeginFrame(index);
    if (desktopStart) {
        CopyDesktop(frame);
        mainImage_.Bitmap() = frame;
    }
    if (index < 0) return Outcome::Unchanged;
    FlashPlaying = false;

    Image32* target = &mainImage_;
    if (!desktopStart) {
        const ItemRecord& item = package_.ItemTable[index];
        if (ItemKindOf(item.Extension) != ItemKind::Picture) {
            // Flash movies and videos need their players, which come with their own work.
            std::fprintf(stderr, "ssplayer: item %d (%s): no player for this kind of item; skipped\n", index,
                         item.Extension.c_str());
            return Outcome::Unchanged;
        }
        try {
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
    }
    // The item's enter sound starts here once sounds play ("Mute", EnterSoundIndex).
    Outcome outcome = Show(frame, *target);
    FirstFrame = false;
    return outcome;
}

ItemDisplay::Outcome ItemDisplay::Show(QImage& frame, Image32& target) {
    if (FirstFrame) {
        mainImage_.Paint(frame, frame.rect(), frame.rect());
        if (secondImage_ != nullptr) {
            secondImage_->Bitmap() = frame;
            secondImage_->ShowBitmap();
        }
        return Outcome::Shown;
    }
    std::string selection = effectSelection_;
    int speed = package_.Header.DefaultEffectSpeed;
    if (ShownItem >= 0 && ShownItem < static_cast<int>(package_.ItemTable.size()) &&
        package_.ItemTable[ShownItem].EffectSpeed != -1) {
        selection = package_.ItemTable[ShownItem].Effects;
        speed = package_.ItemTable[ShownItem].EffectSpeed;
    }
    int effect = randomEffect_(selection);
    // The frame has the window's client size: the screen in a show.
    int steps = StepsForWidth(frame.width(), speed);
    if (!transition_.Start(target, frame, effect, kFrameDelayMs, steps, OnTransitionEnd)) return Outcome::Shown;
    return Outcome::TransitionStarted;
}

}  // namespace ss
