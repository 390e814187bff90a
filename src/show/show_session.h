// ShowSession: one run of the full-screen show or a presentation. It owns what
// plays (the scheduler, the item display, the media panel, the music and the
// enter sounds, the slide timer), the exit rules and the control bar, and it is
// the one place where the show ends, in one order (CloseShow). The show window only
// hands it the input and its own close.
#pragma once

#include <QPoint>
#include <QTimer>
#include <QWidget>
#include <memory>
#include <optional>
#include <string>

#include "package/package_reader.h"
#include "platform/media_types.h"
#include "platform/random.h"
#include "settings/user_settings.h"
#include "show/cursor_visibility.h"
#include "show/exit_conditions.h"
#include "show/item_scheduler.h"
#include "show/show_mode.h"
#include "transitions/qt_ui_invoker.h"
#include "windows/control_bar.h"
#include "windows/exit_banner.h"

namespace ss {

class EnterSoundPlayer;
class FrameView;
class ItemDisplay;
class MediaPanel;
class MediaPlayer;
class MusicPlaylist;

class ShowSession final : private ShowControl, private SlideTimer, private PresentationActions {
public:
    // The show of `package` in `window`, whose frames `mainView` shows; both must
    // outlive the session. Paints the show's background: throws as ItemDisplay does
    // when the package's background picture does not decode.
    ShowSession(QWidget& window, FrameView& mainView, Package package, Settings settings,
                const ShowMode& mode);
    ~ShowSession() override;
    ShowSession(const ShowSession&) = delete;
    ShowSession& operator=(const ShowSession&) = delete;

    // Shows the first item and runs; `hold` is what the mode holds of the system,
    // given back when the show closes.
    void Start(std::unique_ptr<SystemHold> hold);

    // The window came on screen: the pointer's position there is where the
    // exit rules measure moves from.
    void WindowShown();
    // An input the show receives: the exit rules decide what it does.
    void Input(InputKind kind, int key, QPoint cursor);

    // Ends the show unless the password check refuses.
    void EndShow() override;
    // The system stops the player: the show ends in order as for an input, then
    // the program, without waiting for the exit banner (one already up goes too).
    void EndProgram();
    // The window is asked to close. False while a transition runs: it is told to
    // stop at its next frame, and its completion closes the window again.
    bool MayCloseNow();
    // The show closes, once: it stops, the system is restored, the exit address
    // opens and the exit banner comes.
    void CloseShow();

    const Package& Data() const { return package_; }
    const Settings& EffectiveSettings() const { return settings_; }
    bool Closed() const { return closed_; }
    bool TwoMonitors() const { return twoMonitors_; }
    ItemDisplay* Display() { return display_.get(); }
    // The presentation's control bar; null outside presentation mode.
    ControlBar* PresentationBar() { return presentationBar_; }
    // The show advances by itself: outside a presentation, or while its bar plays.
    bool PresentationPlaying() const {
        return presentationBar_ == nullptr || presentationBar_->Logic().Playing();
    }

private:
    // Decides what of the media stack the show needs, which loads while the first
    // frame goes on screen; the sound starts once it is there.
    void PrepareSound();
    // Once per show, when its first frame is out, painted by the view or played by
    // the media panel: what would have held it back starts now.
    void StartAfterFirstFrame();
    void StartSound();
    void OpenSecondMonitor();
    void StartMedia();
    bool PlayMediaItem(int index, ItemKind kind, const std::string& file, int sizeMode);
    void ApplyExitDecision(const ExitDecision& decision);
    void Suspend();
    void Resume();
    void StopPlayers();
    void ReleaseShowPictures();
    void SetCurrentImageAsWallpaper();
    void SkipRunningTransition();

    // ShowControl: what the scheduler asks of the show.
    int LoadedItem() const override;
    bool VideoPlaying() const override;
    bool FlashPlaying() const override;
    bool TransitionRunning() const override;
    bool ItemLoading() const override;
    bool ClosePending() const override;
    bool PresentationPaused() const override;
    void ShowItem(const ItemChange& change, bool desktopStart) override;
    void StopGif() override;
    void AnimateGif() override;
    void CloseAndStopFlash() override;
    void ShowExitBanner() override;

    // SlideTimer: the slide timer.
    void SetInterval(int milliseconds) override;
    void SetEnabled(bool enabled) override;

    // PresentationActions: the control bar's buttons.
    void Play() override;
    void Pause() override;
    void Back() override;
    void Next() override;
    void Close() override;

    QWidget& window_;
    FrameView& mainView_;
    const Package package_;
    Settings settings_;
    const ShowMode mode_;
    QString exitUrl_;
    ThreadSafeRandom random_;
    std::unique_ptr<SystemHold> hold_;

    QTimer timer_;
    std::unique_ptr<QWidget> secondMonitor_;
    std::unique_ptr<ItemDisplay> display_;
    std::unique_ptr<ItemScheduler> scheduler_;
    std::unique_ptr<MediaPanel> media_;  // PanelDisplay with the video and Flash players
    std::optional<ExitConditions> exitConditions_;
    // The players, and what brings the sounds' extractions back to this thread,
    // before the parts that drive them, which go first.
    QtUiInvoker soundInvoker_;
    std::unique_ptr<MediaPlayer> musicPlayer_;
    std::unique_ptr<MediaPlayer> enterSoundPlayer_;
    std::unique_ptr<MusicPlaylist> music_;
    std::unique_ptr<EnterSoundPlayer> enterSounds_;
    bool musicWanted_ = false;
    bool enterSoundsWanted_ = false;
    bool videoWanted_ = false;    // the video plugin loads ahead too
    int pendingEnterSound_ = -1;  // of the picture shown before the players came
    CursorSwitch cursor_;
    ControlBar* presentationBar_ = nullptr;
    ExitBanner exitBanner_;
    bool timerWasActive_ = false;
    bool closed_ = false;
    bool firstFrameOut_ = false;
    bool endProgramOnClose_ = false;
    bool twoMonitors_ = false;
};

}  // namespace ss
