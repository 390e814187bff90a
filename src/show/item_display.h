// Turns the item the scheduler names into what the screen shows: composes its
// frame, puts the first frame (or the desktop copy) on screen at once and hands
// every later one, composed on a worker, to a transition on the display that
// MonitorToggle picks. An animated GIF then plays on that display once the show
// calls AnimateGif.
#pragma once

#include <QImage>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "package/extraction_job.h"
#include "package/worker_job.h"
#include "package/package_reader.h"
#include "platform/media_types.h"
#include "platform/qt_one_shot_timer.h"
#include "platform/random.h"
#include "render/frame_composer.h"
#include "render/gif_animation.h"
#include "render/picture_source.h"
#include "show/item_scheduler.h"
#include "transitions/qt_ui_invoker.h"
#include "transitions/system_frame_clock.h"
#include "transitions/transition_run.h"
#include "transitions/transition_worker.h"

namespace ss {

class FrameView;

class ItemDisplay {
public:
    // How ShowItem left the screen.
    enum class Outcome {
        Unchanged,          // no item, or one that could not be shown
        Shown,              // the new frame is on screen
        TransitionStarted,  // a transition reveals it; OnTransitionEnd runs after it
        MediaStarted,       // a video or Flash item plays over the background
        Loading,            // the item is being extracted or composed; OnItemLoaded follows
    };

    // Paints the show's background (the session's start): throws when the
    // package's background picture does not decode. `stretch` is the "Stretch"
    // setting. All references must outlive the display.
    ItemDisplay(const Package& package, int stretch, RandomSource& random, FrameView& mainView);

    // Stops the GIF animation too: it may be drawing on the image that goes.
    void SetSecondMonitorView(FrameView* image);

    // Shows the item of `change` (-1: none; with `desktopStart` the desktop copy
    // alone): the show's first frame at once, every later picture through the
    // transition it names once a worker has extracted and composed its frame, a video
    // or Flash item through PlayMedia once a worker has extracted it; the screen stays
    // as it is meanwhile. An item that cannot be shown (undecodable, or a video or
    // movie its player refuses) is reported on stderr in one line and leaves the
    // screen and the state as they were; before the show's first frame, the
    // background (with the logo) goes on screen instead, as for a frame without its
    // item. A new item, or StopLoading, ends a worker still running.
    Outcome ShowItem(const ItemChange& change, bool desktopStart);

    // An item is being extracted or composed.
    bool Loading() const { return extraction_ != nullptr || composition_ != nullptr; }
    // Stops the worker, if one runs, and waits for it; its file goes and OnItemLoaded
    // does not run. The show calls it as it closes.
    void StopLoading();

    // Stops a running transition without its final paint and serves this display's
    // thread until the worker, its completion included, is gone.
    void StopTransition() { transition_.Stop(); }

    // The transitions between items: the show asks it whether one runs and tells it
    // to skip or abort.
    TransitionWorker& Transition() { return transition_; }
    const TransitionWorker& Transition() const { return transition_; }

    // The GIF animation of the item last loaded: AnimateGif starts it (after its
    // transition, or at once when none runs), StopGif ends it and lets the GIF go.
    void AnimateGif() { gif_.Animate(); }
    void StopGif() { gif_.Stop(); }
    const GifAnimation& Gif() const { return gif_; }

    // The completion handler given to every transition this display starts.
    std::function<void()> OnTransitionEnd;
    // Called with the item's EnterSoundIndex when a picture item (or the desktop
    // copy before it) is about to be shown.
    std::function<void(int enterSoundIndex)> OnPictureShown;

    // Plays a video or Flash item from its extracted file in the media panel, placed
    // by the item's size mode; false when it cannot be played (its file is then
    // gone). Without it such items are left out.
    std::function<bool(int index, ItemKind kind, const std::string& file, int sizeMode)> PlayMedia;
    // Called on the UI thread, with how the screen was left, once the worker that
    // ShowItem started has ended, the item shown, playing or left out: the item's
    // time starts now.
    std::function<void(Outcome)> OnItemLoaded;

    bool FirstFrame() const { return firstFrame_; }
    int ShownItem() const { return shownItem_; }
    int LoadedItem() const { return loadedItem_; }
    bool MonitorToggle() const { return monitorToggle_; }

private:
    bool firstFrame_ = true;
    int shownItem_ = 0;
    int loadedItem_ = -1;
    bool monitorToggle_ = false;

    // A picture item's frame as the composer made it.
    struct ComposedFrame {
        QImage Frame;
        std::string Failure;  // why the item cannot be shown; nothing else is set then
        std::optional<GifDecoder> Gif;
        GifStage GifPlace;       // without its target
        std::string GifProblem;  // why a GIF shown still does not animate
    };

    Outcome ShowItemFrame(const ItemChange& change, bool desktopStart);
    // Composes item index's frame, into `canvas` where it can (PictureFrame).
    ComposedFrame Compose(int index, const QImage& canvas);
    // Composes the frame on a worker; ShowComposed follows on this thread.
    Outcome StartComposing(const ItemChange& change);
    Outcome ShowComposed(ComposedFrame composed, const ItemChange& change);
    // Puts a frame on screen as the item of `change` enters.
    Outcome Enter(QImage& frame, FrameView& target, const ItemChange& change);
    Outcome Show(QImage& frame, FrameView& target, const ItemChange& change);
    void ShowBackground(int index);
    // Item `index` read as an animated GIF, with its first picture in `firstPicture`;
    // nothing when it does not read as one, with the reason in `problem`.
    std::optional<GifDecoder> OpenGif(int index, QImage& firstPicture, std::string& problem);
    Outcome ShowMediaItem(int index, ItemKind kind);
    void PlayExtractedMedia(int index, ItemKind kind, const std::string& file,
                            const std::string& failure);

    const Package& package_;
    FrameView& mainView_;
    FrameView* secondView_ = nullptr;
    // The composer and its pictures belong to the composition's worker while it runs:
    // this thread touches them only where no worker runs, or once it has been stopped.
    PackagePictures pictures_;
    FrameComposer composer_;
    QtUiInvoker ui_;
    SystemFrameClock clock_;
    std::unique_ptr<FrameTrace> trace_ = FrameTrace::FromEnvironment();
    TransitionServices services_;
    TransitionWorker transition_;
    QtOneShotTimer gifTimer_{[this] { gif_.Tick(); }};
    GifAnimation gif_;
    FrameView* animationTarget_ = nullptr;
    // Last: their workers are stopped before anything they or their completions
    // would touch goes. One runs at a time.
    std::unique_ptr<ExtractionJob> extraction_;
    std::unique_ptr<WorkerJob> composition_;
};

}  // namespace ss
