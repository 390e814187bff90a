// SaverWindow: the program's main window. Its creation lets the mode component
// choose the mode, reads the package and starts the show; an application-wide
// event filter decides when the show ends; closing cleans up, opens the exit
// address and restores the system.
#pragma once

#include <QFrame>
#include <QPoint>
#include <QString>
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
#include "show/exit_address.h"
#include "show/exit_conditions.h"
#include "show/item_scheduler.h"
#include "show/message_box.h"
#include "show/screen_saver_mode.h"
#include "show/termination_request.h"
#include "windows/control_bar.h"
#include "windows/exit_banner.h"

namespace ss {

class ConfigPanel;
class EnterSoundPlayer;
class FrameView;
class ItemDisplay;
class MediaPanel;
class MediaPlayer;
class MusicPlaylist;
class PrintScreenGrab;

// The presentation rule: a program started under a name ending in ".EXE" runs as
// a presentation, the full-screen show whatever the mode argument says.
bool IsPresentationName(const QString& startName);

class SaverWindow final : public QWidget,
                          private ShowControl,
                          private SlideTimer,
                          private PresentationActions {
    Q_OBJECT
public:
    // `programFile` stands for the program's own file (the package at its end);
    // `startName` is the name the presentation rule looks at. Runs the whole
    // creation; when it fails the termination has been requested (see
    // Termination()).
    SaverWindow(QString programFile, const QString& startName, const ModeFactory& modeFactory);
    ~SaverWindow() override;

    bool SaverActive() const { return saverActive_; }
    bool PresentationMode() const { return presentationMode_; }
    bool TwoMonitors() const { return twoMonitors_; }

    // Reads the package and the user's settings; on failure shows the error box,
    // requests termination and returns false.
    bool ReadData(bool FromConfigPanel);
    // Ends the show unless the password check refuses.
    void EndShow() override;
    // The system stops the player: the show ends in order as for an input, then
    // the program, without waiting for the exit banner (one already up goes too).
    void EndProgram();

    const Package& Data() const { return package_; }
    const Settings& EffectiveSettings() const { return settings_; }
    bool Closed() const { return closed_; }
    // Raised when the program is to end instead of running (or after leaving) the
    // event loop: a failed start or save, or a mode whose work is done.
    const TerminationRequest& Termination() const { return termination_; }

    FrameView& MainView() { return *mainView_; }
    // The configuration panel once the configuration mode has opened it.
    ConfigPanel* Panel() { return panel_; }
    ItemDisplay* Display() { return display_.get(); }
    // The presentation's control bar; null outside presentation mode.
    ControlBar* PresentationBar() { return presentationBar_; }
    // The show advances by itself: outside a presentation, or while its bar plays.
    bool PresentationPlaying() const {
        return presentationBar_ == nullptr || presentationBar_->Logic().Playing();
    }

protected:
    // Input anywhere in the program: the exit rules decide whether the show ends.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // Lets the mode component choose the mode and enters it: the preview paints its
    // picture, the show reads the package and starts.
    void StartMode(const QString& startName, const ModeFactory& modeFactory);
    void StartShow();
    // Shows `message` in the error box, requests termination and returns false.
    bool FailReading(const QString& message, Echo echo = Echo::OnStderr);
    // Decides what of the media stack the show needs, which loads while the first
    // frame goes on screen; the sound starts once it is there.
    void PrepareSound();
    void StartSound();
    void OpenSecondMonitor();
    // Inside another program's window (xscreensaver's), not a top-level window.
    bool Embedded() const;
    void EnterShowMode();
    void EnterPreviewMode();
    void OpenConfigurationPanel();
    void ApplyExitDecision(const ExitDecision& decision);
    void Suspend();
    void Resume();
    void StopPlayers();
    // The window closes: the show stops, the system is restored, the exit address
    // opens, the settings are saved and the exit banner comes, as the mode asks.
    void RunCloseSequence();
    void ReleaseShowPictures();
    void SaveSettings();
    void SetCurrentImageAsWallpaper();
    void SkipRunningTransition();
    void StartMedia();
    bool PlayMediaItem(int index, ItemKind kind, const std::string& file, int sizeMode);

    // ShowControl: what the scheduler asks of the show.
    int LoadedItem() const override;
    bool VideoPlaying() const override;
    bool FlashPlaying() const override;
    bool TransitionRunning() const override;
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

    QString programFile_;
    std::unique_ptr<ScreenSaverMode> screenSaver_;
    Package package_;  // assigned by ReadData only
    Settings settings_;
    QString exitUrl_;
    ThreadSafeRandom random_;

    QTimer timer_;
    FrameView* mainView_ = nullptr;
    // CfgBox: the mode component turns the window into a dialog showing only
    // this panel; the controls are built into it when the configuration opens.
    QFrame* cfgBox_ = nullptr;
    ConfigPanel* panel_ = nullptr;
    bool panelFilled_ = false;
    std::unique_ptr<QWidget> secondMonitor_;
    std::unique_ptr<ItemDisplay> display_;
    std::unique_ptr<ItemScheduler> scheduler_;
    std::unique_ptr<MediaPanel> media_;  // PanelDisplay with the video and Flash players
    std::optional<ExitConditions> exitConditions_;
    std::unique_ptr<PrintScreenGrab> printScreenGrab_;
    // The players before the parts that drive them, which go first.
    std::unique_ptr<MediaPlayer> musicPlayer_;
    std::unique_ptr<MediaPlayer> enterSoundPlayer_;
    std::unique_ptr<MusicPlaylist> music_;
    std::unique_ptr<EnterSoundPlayer> enterSounds_;
    bool musicWanted_ = false;
    bool enterSoundsWanted_ = false;
    bool mediaWanted_ = false;    // sound or videos: the media plugin loads
    int pendingEnterSound_ = -1;  // of the picture shown before the players came
    CursorSwitch cursor_;
    ControlBar* presentationBar_ = nullptr;
    ExitBanner exitBanner_{OpenExitAddress};
    bool filterInstalled_ = false;
    bool timerWasActive_ = false;
    TerminationRequest termination_;
    bool closed_ = false;
    bool endProgramOnClose_ = false;
    bool saverActive_ = false;
    bool previewMode_ = false;
    bool presentationMode_ = false;
    bool twoMonitors_ = false;
};

}  // namespace ss
