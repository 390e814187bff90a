#include "show/show_session.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <chrono>
#include <utility>

#include "package/windows1252.h"
#include "platform/heap_limits.h"
#include "platform/warn.h"
#include "show/exit_address.h"
#include "show/frame_view.h"
#include "show/item_display.h"
#include "show/media_panel.h"
#include "show/second_monitor.h"
#include "sound/enter_sound.h"
#include "sound/media_player.h"
#include "sound/music_playlist.h"
#include "windows/foreign_window.h"

namespace ss {

ShowSession::ShowSession(QWidget& window, FrameView& mainView, Package package, Settings settings,
                         const ShowMode& mode)
    : window_(window),
      mainView_(mainView),
      package_(std::move(package)),
      settings_(std::move(settings)),
      mode_(mode),
      exitUrl_(FromWindows1252(package_.Strings.ExitUrl())),
      exitBanner_(OpenExitAddress) {
    if (mode_.Presentation) cursor_.Set(false);
    random_.Reseed(
        static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    timer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] { scheduler_->OnSlideTimer(); });
    display_ = std::make_unique<ItemDisplay>(package_, settings_.Stretch, random_, mainView_);
    // The worker's completion is served after it has cleared its flags: the show
    // may have been closed in between.
    display_->OnTransitionEnd = [this] {
        if (!closed_ && scheduler_) scheduler_->OnTransitionEnded();
    };
    if (mode_.Presentation) ForcePresentationExitSettings(settings_);
    PrepareSound();
    const Settings& s = settings_;
    exitConditions_.emplace(ExitSettings{s.ExitMouseMove, s.ExitMouseButton, s.ExitKeyboard,
                                         s.ExitESC, mode_.Presentation,
                                         package_.Header.AllowWallpaperKey});
}

ShowSession::~ShowSession() {
    // Gone without a close: no completion may carry on the show, and a worker still
    // running paints through the display, so it is stopped and waited for first.
    closed_ = true;
    if (display_) {
        display_->StopLoading();
        display_->StopTransition();
    }
}

void ShowSession::Start(std::unique_ptr<SystemHold> hold) {
    hold_ = std::move(hold);
    if (mode_.Presentation) {
        presentationBar_ = new ControlBar(static_cast<PresentationActions&>(*this), &window_);
        presentationBar_->Place(QGuiApplication::primaryScreen()->size());
        // A bar still timing when the show closes must not hide the pointer over the exit banner.
        QObject::connect(presentationBar_, &ControlBar::HiddenByTimer, presentationBar_, [this] {
            if (!closed_) cursor_.Set(false);
        });
    }
    FollowCursorVisibility(window_);
    OpenSecondMonitor();
    if (secondMonitor_) display_->SetSecondMonitorView(&SecondMonitorView(*secondMonitor_));
    StartMedia();
    // What would hold the first frame back waits until it is on screen.
    mainView_.CallAfterNextPaint([this] { StartAfterFirstFrame(); });
    scheduler_ = std::make_unique<ItemScheduler>(package_.Header, package_.ItemTable, settings_,
                                                 random_, static_cast<SlideTimer&>(*this),
                                                 static_cast<ShowControl&>(*this));
    // Only the show's first item starts from the desktop.
    scheduler_->BeginShow(settings_.DesktopStart);
}

void ShowSession::StartAfterFirstFrame() {
    if (closed_ || std::exchange(firstFrameOut_, true)) return;
    if (musicWanted_ || enterSoundsWanted_) StartSound();
    // The host's set-up holds this thread for tens of milliseconds: music starts
    // first (see StartSound), and a movie coming sooner sets the host up itself.
    if (!musicPlayer_) media_->StartFlashHost();
}

void ShowSession::OpenSecondMonitor() {
    const auto screens = QGuiApplication::screens();
    twoMonitors_ = screens.size() > 1 && !settings_.DisableTwoMonitors;
    if (!twoMonitors_) return;
    QScreen* primary = QGuiApplication::primaryScreen();
    QScreen* second = screens[0] == primary ? screens[1] : screens[0];
    secondMonitor_ = CreateSecondMonitorWindow(*second);
}

void ShowSession::WindowShown() {
    // Wayland tells a program where the pointer is only once it moves over one of its
    // windows: until then QCursor::pos() is no reference for the 5-pixel rule.
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        exitConditions_->SetLastCursorPos(QCursor::pos());
    else
        exitConditions_->ForgetLastCursorPos();
}

void ShowSession::Input(InputKind kind, int key, QPoint cursor) {
    if (closed_) return;
    ApplyExitDecision(exitConditions_->Decide(
        kind, key, cursor,
        presentationBar_ != nullptr && presentationBar_->CoversScreenPoint(cursor)));
}

void ShowSession::ApplyExitDecision(const ExitDecision& decision) {
    if (decision.ShowCursor) cursor_.Set(true);
    if (decision.ShowPresentationBar && presentationBar_) presentationBar_->Reveal();
    if (decision.NextItem && presentationBar_) presentationBar_->Trigger(BarAction::Next);
    if (decision.UseF1Url && !package_.Strings.F1Url().empty())
        exitUrl_ = FromWindows1252(package_.Strings.F1Url());
    if (decision.SetWallpaper) SetCurrentImageAsWallpaper();
    if (decision.Close) EndShow();
}

void ShowSession::Suspend() {
    exitConditions_->SetSuspended(true);
    timerWasActive_ = timer_.isActive();
    timer_.stop();
}

void ShowSession::Resume() {
    if (timerWasActive_) timer_.start();
    exitConditions_->SetSuspended(false);
}

void ShowSession::EndShow() {
    try {
        if (!TransitionRunning()) {
            Suspend();
            const bool allowed = !hold_ || PasswordAllowsClose(mode_);
            Resume();
            if (!allowed) return;
        }
        StopGif();
        StopPlayers();
        if (TransitionRunning()) {
            // The worker stops at its next frame without its final paint; its
            // completion handler finishes the show.
            display_->Transition().AbortForClose();
        } else {
            window_.close();
        }
    } catch (const std::exception& error) {
        // Ending the show must never fail: whatever is left is cleaned up at exit.
        Warn("while ending the show: %s", error.what());
    }
}

void ShowSession::EndProgram() {
    endProgramOnClose_ = true;
    exitBanner_.Dismiss();
    if (closed_)
        QCoreApplication::quit();
    else
        EndShow();
}

void ShowSession::StopPlayers() {
    if (music_) music_->Finish();
    if (enterSounds_) enterSounds_->Finish();
    if (media_) media_->Finish();
}

bool ShowSession::MayCloseNow() {
    if (closed_ || !TransitionRunning()) return true;
    // Closing under a running worker would pull its surface away.
    display_->Transition().AbortForClose();
    return false;
}

void ShowSession::CloseShow() {
    if (closed_) return;
    closed_ = true;
    display_->StopLoading();
    display_->Transition().Abort();
    timer_.stop();
    // A close that did not come through EndShow silences the show too.
    StopPlayers();
    window_.hide();
    cursor_.Set(true);
    hold_.reset();
    if (music_) music_->DeleteCurrentTrackFile();
    if (!exitUrl_.isEmpty()) OpenExitAddress(exitUrl_);
    ReleaseShowPictures();
    ShowExitBanner();
    // Other windows may still be open.
    if (endProgramOnClose_) QCoreApplication::quit();
}

void ShowSession::ReleaseShowPictures() {
    // The display and the scheduler themselves stay until the session goes: a close
    // can come from inside their own callbacks (a transition's completion finishing
    // the show runs in the display's invoker and the scheduler's OnTransitionEnded).
    display_->SetSecondMonitorView(nullptr);
    // The input that ends the show may be on its way to the second monitor's window
    // right now: it goes once that event has been delivered.
    if (secondMonitor_) {
        secondMonitor_->hide();
        secondMonitor_.release()->deleteLater();
    }
}

int ShowSession::LoadedItem() const { return display_->LoadedItem(); }
bool ShowSession::TransitionRunning() const { return display_->Transition().Running(); }
bool ShowSession::ItemLoading() const { return display_->Loading(); }
bool ShowSession::ClosePending() const { return display_->Transition().AbortRequested(); }
bool ShowSession::PresentationPaused() const {
    return mode_.Presentation && !PresentationPlaying();
}

void ShowSession::ShowItem(const ItemChange& change, bool desktopStart) {
    // What the last item and its transition freed goes back before the next one loads.
    GiveFreeMemoryBack();
    if (display_->ShowItem(change, desktopStart) == ItemDisplay::Outcome::Shown) AnimateGif();
}

void ShowSession::StopGif() { display_->StopGif(); }
void ShowSession::AnimateGif() { display_->AnimateGif(); }

void ShowSession::ShowExitBanner() {
    // Inside another program's window the show ends with that window: nothing may
    // outlive it. The banner shown here is the last window left, so closing it ends
    // the program.
    if (InsideForeignWindow(window_) || TransitionRunning()) return;
    exitBanner_.Show(package_, QGuiApplication::primaryScreen()->geometry());
}

void ShowSession::SkipRunningTransition() {
    if (!TransitionRunning()) return;
    display_->Transition().Skip();
}

void ShowSession::Next() {
    SkipRunningTransition();
    scheduler_->AdvanceNow();
}

void ShowSession::Back() {
    SkipRunningTransition();
    scheduler_->StepBack();
    scheduler_->AdvanceNow();
}

void ShowSession::Pause() {
    timer_.stop();
    display_->Transition().Skip();
}

void ShowSession::Play() {
    // A running transition restarts the timer when it hands back.
    if (!TransitionRunning()) scheduler_->AdvanceNow();
}

void ShowSession::Close() { window_.close(); }

void ShowSession::SetInterval(int milliseconds) { timer_.setInterval(milliseconds); }

void ShowSession::SetEnabled(bool enabled) {
    if (!enabled)
        timer_.stop();
    else if (!timer_.isActive())
        timer_.start();
}

}  // namespace ss
