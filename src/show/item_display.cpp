/*
 * Takes a requested item down one of several routes: a desktop copy, a media extraction, a
 * composition on a worker, or a first frame composed at once. Picture routes meet in ShowComposed,
 * and with the desktop copy in Enter, before Show paints the frame or starts a transition. Workers
 * hand their results back through ui_.Post, and the shown item, monitor toggle and first-frame
 * flag change only on the UI thread. A request first stops the worker still running, because the
 * composer and its pictures serve one thread at a time.
 */
#include "show/item_display.h"

#include <limits>

#include "package/temp_folder.h"
#include "platform/desktop_copy.h"
#include "platform/media_types.h"
#include "platform/start_trace.h"
#include "platform/warn.h"
#include "show/frame_view.h"
#include "transitions/step_tables.h"

namespace ss {
namespace {

constexpr int kFrameDelayMs = 9;

}  // namespace

// Members are initialized in the order the class declares them, not the order written here:
// pictures_ must precede composer_, and ui_, clock_ and trace_ must precede services_, which is
// built from them.
ItemDisplay::ItemDisplay(const Package& package, int stretch, RandomSource& random,
                         FrameView& mainView)
    : package_(package),
      mainView_(mainView),
      pictures_(package),
      composer_(package, stretch, pictures_, random),
      ui_(&mainView),
      services_{ui_, clock_, random, trace_.get()},
      transition_(services_),
      gif_(gifTimer_, [this](const QRect& changed) {
          // The target is looked up at each paint, so one animation object serves either display.
          // It stays null until ShowComposed loads a GIF.
          animationTarget_->Paint(animationTarget_->Bitmap(), changed, changed);
      }) {
    mainView.SetTrace(trace_.get());
    mainView.PrepareBackingStore();
    composer_.PaintBackground(mainView.BitmapSize());
    composer_.LoadLogo();
}

void ItemDisplay::SetSecondMonitorView(FrameView* image) {
    gif_.Stop();
    secondView_ = image;
    if (image != nullptr) image->SetTrace(trace_.get());
}

ItemDisplay::Outcome ItemDisplay::ShowItem(const ItemChange& change, bool desktopStart) {
    const Outcome outcome = ShowItemFrame(change, desktopStart);
    // Later loads need no such fallback: pictures go to a worker only after the first frame, and
    // ShowMediaItem puts the background up before it extracts. The index can be -1 here.
    if (outcome == Outcome::Unchanged && firstFrame_) ShowBackground(change.Item);
    return outcome;
}

void ItemDisplay::ShowBackground(int index) {
    QImage frame = composer_.BeginFrame(index);
    composer_.DrawLogo(frame);
    mainView_.Paint(frame, frame.rect(), frame.rect());
    if (secondView_ != nullptr) {
        secondView_->SetBitmap(frame);
        secondView_->ShowBitmap();
    }
    // The next picture is now composed on a worker and enters through a transition, although no
    // item has been shown yet.
    firstFrame_ = false;
}

ItemDisplay::Outcome ItemDisplay::ShowItemFrame(const ItemChange& change, bool desktopStart) {
    const int index = change.Item;
    // The show has moved on from an item still being extracted or composed.
    StopLoading();
    // A picture item's frame is begun by the composer itself, after the picture.
    QImage frame;
    if (desktopStart || index < 0) frame = composer_.BeginFrame(index);
    if (desktopStart) {
        CopyDesktop(frame);
        mainView_.SetBitmap(frame);
    }
    if (index < 0) {
        // With no item to follow, the desktop copy is all the show has to show.
        if (!desktopStart) return Outcome::Unchanged;
        mainView_.ShowBitmap();
        return Outcome::Shown;
    }
    // Reached only with an item to show, so a request without one leaves a running animation
    // alone.
    gif_.Stop();
    // This frame holds the desktop, not the item, so shownItem_ and loadedItem_ keep their values.
    // The scheduler names the same item again at its first tick, and that call composes it.
    if (desktopStart) return Enter(frame, mainView_, change);

    const ItemKind kind = ItemKindOf(package_.ItemTable[index].Extension);
    if (kind == ItemKind::Video || kind == ItemKind::FlashMovie) return ShowMediaItem(index, kind);
    if (!firstFrame_) return StartComposing(change);
    // The first frame is composed straight into the window's store, unless a second
    // monitor is to show that frame too.
    return ShowComposed(Compose(index, secondView_ == nullptr ? mainView_.StoreCanvas() : QImage()),
                        change);
}

// Runs on the UI thread for a first frame and on the worker otherwise, so it touches no view and
// returns problems in the result for ShowComposed to report.
ItemDisplay::ComposedFrame ItemDisplay::Compose(int index, const QImage& canvas) {
    ComposedFrame composed;
    QImage firstPicture;
    if (composer_.IsGifItem(index))
        composed.Gif = OpenGif(index, firstPicture, composed.GifProblem);
    try {
        // A GIF that did not open takes the other branch and is drawn as a still picture, with
        // GifProblem kept for a warning.
        if (composed.Gif) {
            composed.Frame = composer_.BeginFrame(index);
            composer_.ComposePicture(index, composed.Frame, std::move(firstPicture));
            composed.GifPlace = {composer_.GifBackdrop(), composer_.PlacementRect()};
        } else {
            composed.Frame = composer_.PictureFrame(index, canvas);
        }
    } catch (const std::exception& error) {
        // A GIF that fails both ways is one failure, told by the animation's reason.
        ComposedFrame failed;
        // If OpenGif reported "bad block" and PictureFrame then throws "no decoder", Failure is
        // "bad block". If the GIF opened but composing threw, GifProblem is empty and the
        // exception's text is used.
        failed.Failure = composed.GifProblem.empty() ? error.what() : composed.GifProblem;
        return failed;
    }
    return composed;
}

ItemDisplay::Outcome ItemDisplay::StartComposing(const ItemChange& change) {
    composition_ = std::make_unique<WorkerJob>(
        [this, change](std::stop_token stop) -> std::function<void()> {
            // Lets a stop request reach the picture reading itself, so StopLoading need not wait
            // for a long read to finish.
            pictures_.StopWith(stop);
            // The empty canvas keeps the worker out of the window's store. The shared pointer is
            // there because std::function needs a copyable callable, and the result should not be
            // copied with it.
            auto composed = std::make_shared<ComposedFrame>(Compose(change.Item, QImage()));
            pictures_.StopWith({});
            return [this, composed, change] {
                // Cleared first so that Loading() is already false when OnItemLoaded runs.
                composition_.reset();
                const Outcome outcome = ShowComposed(std::move(*composed), change);
                if (OnItemLoaded) OnItemLoaded(outcome);
            };
        },
        [this](std::function<void()> task) { ui_.Post(std::move(task)); });
    return Outcome::Loading;
}

void ItemDisplay::StopLoading() {
    extraction_.reset();
    composition_.reset();
}

ItemDisplay::Outcome ItemDisplay::ShowComposed(ComposedFrame composed, const ItemChange& change) {
    const int index = change.Item;
    const ItemRecord& item = package_.ItemTable[index];
    if (!composed.Failure.empty()) {
        Warn("item %d (%s) cannot be shown: %s", index, item.Extension.c_str(),
             composed.Failure.c_str());
        return Outcome::Unchanged;
    }
    if (!composed.GifProblem.empty())
        Warn("item %d (%s) does not animate: %s", index, item.Extension.c_str(),
             composed.GifProblem.c_str());
    shownItem_ = loadedItem_ = index;
    // With two displays pictures alternate: from the initial false, the first goes to the main
    // view, the next to the second, then back. Without a second view the value is forced to true,
    // so a null secondView_ is never picked.
    monitorToggle_ = secondView_ != nullptr ? !monitorToggle_ : true;
    FrameView* target = monitorToggle_ ? &mainView_ : secondView_;
    target->SetBitmap(composed.Frame);
    if (composed.Gif) {
        // Holds the view rather than its bitmap, which may be replaced; SetSecondMonitorView stops
        // the GIF before that view goes.
        composed.GifPlace.Target = [target]() -> QImage& { return target->BitmapToChange(); };
        gif_.Load(std::move(*composed.Gif), std::move(composed.GifPlace));
        animationTarget_ = target;
    }
    return Enter(composed.Frame, *target, change);
}

ItemDisplay::Outcome ItemDisplay::Enter(QImage& frame, FrameView& target,
                                        const ItemChange& change) {
    MarkStartStage("composed");
    if (OnPictureShown) OnPictureShown(package_.ItemTable[change.Item].EnterSoundIndex);
    const Outcome outcome = Show(frame, target, change);
    // Cleared only after Show, which reads it to choose between painting at once and a transition.
    firstFrame_ = false;
    return outcome;
}

std::optional<GifDecoder> ItemDisplay::OpenGif(int index, QImage& firstPicture,
                                               std::string& problem) {
    try {
        GifDecoder gif = pictures_.ItemGif(index);
        firstPicture = GifFramePicture(gif, 0, composer_.BackgroundColor());
        return gif;
    } catch (const GifError& error) {
        // Not fatal: Compose goes on to try the item as a still picture.
        problem = error.what();
        return std::nullopt;
    }
}

ItemDisplay::Outcome ItemDisplay::ShowMediaItem(int index, ItemKind kind) {
    if (!PlayMedia) return Outcome::Unchanged;
    const ItemRecord& item = package_.ItemTable[index];
    // A show that begins with this item has its background on screen meanwhile.
    if (firstFrame_) ShowBackground(index);
    // Every item shares this name pattern: one of the same extension overwrites it.
    const std::string file = TempFilePath("SSIMG", item.Extension);
    extraction_ = std::make_unique<ExtractionJob>(
        package_.FilePath, file, ItemChunk(package_, item), std::numeric_limits<int64_t>::max(),
        [this](std::function<void()> task) { ui_.Post(std::move(task)); },
        [this, index, kind, file](const std::string& failure) {
            PlayExtractedMedia(index, kind, file, failure);
        });
    return Outcome::Loading;
}

void ItemDisplay::PlayExtractedMedia(int index, ItemKind kind, const std::string& file,
                                     const std::string& failure) {
    // Ends the loading state before OnItemLoaded reports back.
    extraction_.reset();
    Outcome outcome = Outcome::Unchanged;
    if (!failure.empty()) {
        Warn("item %d (%s) cannot be shown: %s", index, package_.ItemTable[index].Extension.c_str(),
             failure.c_str());
    } else if (PlayMedia(index, kind, file, composer_.SizeMode(index))) {
        // The background and the logo surround the panel; media play on the primary
        // monitor and leave MonitorToggle alone.
        QImage frame = composer_.BeginFrame(index);
        composer_.DrawLogo(frame);
        for (FrameView* image : {&mainView_, secondView_}) {
            if (image == nullptr) continue;
            image->SetBitmap(frame);
            image->ShowBitmap();
        }
        // No picture item is on screen now, but loadedItem_ must name this one, since the
        // scheduler takes the display time from it.
        shownItem_ = -1;
        loadedItem_ = index;
        outcome = Outcome::MediaStarted;
    }
    // Runs after a failure too: the scheduler leaves its timer off while an item loads, so without
    // this call the show would stop advancing.
    if (OnItemLoaded) OnItemLoaded(outcome);
}

ItemDisplay::Outcome ItemDisplay::Show(QImage& frame, FrameView& target, const ItemChange& change) {
    // There is no earlier frame to change from, so both displays get this one at once, whatever
    // target and effect were chosen.
    if (firstFrame_) {
        mainView_.Paint(frame, frame.rect(), frame.rect());
        if (secondView_ != nullptr) {
            secondView_->SetBitmap(frame);
            secondView_->ShowBitmap();
        }
        return Outcome::Shown;
    }
    // The frame has the window's client size: the screen in a show.
    int steps = StepsForWidth(frame.width(), change.Speed);
    // When no transition starts, the result is Shown, and the caller must not wait for
    // OnTransitionEnd.
    if (!transition_.Start(target, frame, change.Effect, kFrameDelayMs, steps, OnTransitionEnd))
        return Outcome::Shown;
    return Outcome::TransitionStarted;
}

}  // namespace ss
