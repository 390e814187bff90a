#include "show/saver_window.h"

#include <QCloseEvent>
#include <QCursor>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>
#include <chrono>
#include <cstdio>

#include "package/chunk_extract.h"
#include "package/ui_string_table.h"
#include "package/windows1252.h"
#include "panel/config_panel.h"
#include "platform/file_names.h"
#include "platform/heap_limits.h"
#include "platform/media_types.h"
#include "platform/picture_loader.h"
#include "platform/registry.h"
#include "platform/warn.h"
#include "platform/x11_key_grab.h"
#include "show/application_state.h"
#include "show/frame_view.h"
#include "show/item_display.h"
#include "show/media_panel.h"
#include "show/message_box.h"
#include "show/second_monitor.h"
#include "sound/enter_sound.h"
#include "sound/media_player.h"
#include "sound/music_playlist.h"
#include "windows/chunk_picture.h"
#include "windows/preview_picture.h"
#include "windows/wallpaper.h"

namespace ss {
namespace {

// Input as the exit rules see it. Only events addressed to a window count: Qt
// hands the same input on to widgets afterwards, and each input counts once.
InputKind ClassifyInput(const QObject* receiver, const QEvent* event) {
    if (event->type() == QEvent::ApplicationStateChange)
        return static_cast<const QApplicationStateChangeEvent*>(event)->applicationState() ==
                       Qt::ApplicationActive
                   ? InputKind::Other
                   : InputKind::Activation;
    if (!receiver->isWindowType()) return InputKind::Other;
    switch (event->type()) {
        case QEvent::MouseMove:
            return InputKind::MouseMove;
        case QEvent::KeyPress:
            return InputKind::KeyDown;
        case QEvent::KeyRelease:
            return InputKind::KeyUp;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            switch (static_cast<const QMouseEvent*>(event)->button()) {
                case Qt::LeftButton:
                    return InputKind::LeftButton;
                case Qt::RightButton:
                    return InputKind::RightButton;
                case Qt::MiddleButton:
                    return InputKind::MiddleButton;
                default:
                    return InputKind::Other;
            }
        default:
            return InputKind::Other;
    }
}

}  // namespace

bool IsPresentationName(const QString& startName) {
    return QFileInfo(startName).suffix().toUpper() == QLatin1String("EXE");
}

SaverWindow::SaverWindow(QString programFile, const QString& startName,
                         const ModeFactory& modeFactory)
    : programFile_(std::move(programFile)) {
    setWindowTitle(ApplicationTitle());
    setMouseTracking(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    mainView_ = new FrameView(this);
    layout->addWidget(mainView_);
    cfgBox_ = new QFrame(this);
    cfgBox_->setObjectName(QStringLiteral("CfgBox"));
    cfgBox_->resize(ConfigPanel::DesignSize());
    cfgBox_->hide();
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, [this] { scheduler_->OnSlideTimer(); });
    StartMode(startName, modeFactory);
}

SaverWindow::~SaverWindow() {
    // Gone without a close: no completion may carry on the show, and a worker still
    // running paints through the display, so it is stopped and waited for first.
    closed_ = true;
    if (display_) display_->StopTransition();
    if (filterInstalled_) qApp->removeEventFilter(this);
    printScreenGrab_.reset();
    ReleaseUiStringTable();
}

void SaverWindow::StartMode(const QString& startName, const ModeFactory& modeFactory) {
    ModeHandlers handlers{[this] { EnterPreviewMode(); }, [this] { EnterShowMode(); },
                          [this] { OpenConfigurationPanel(); },
                          [this](int status) { termination_.Request(status); }};
    screenSaver_ = modeFactory(*this, std::move(handlers));
    presentationMode_ = IsPresentationName(startName);
    if (presentationMode_) {
        screenSaver_->ActivateMainSaver();
        cursor_.Set(false);
    } else {
        screenSaver_->ActivateFromCommandLine();
    }
    // No taskbar entry to hide: the full-screen window is frameless and stays on top.
    mainView_->SetBitmapSize(QGuiApplication::primaryScreen()->size());

    if (saverActive_) {
        if (previewMode_) {
            const QImage preview =
                LoadPreviewImage(EncodeFileName(programFile_), size() * devicePixelRatio());
            mainView_->Paint(preview, preview.rect(), preview.rect());
        } else {
            random_.Reseed(
                static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
            if (!ReadData(false)) {
                termination_.Request(1);
            } else if (presentationMode_ && !package_.Header.AllowExeMode) {
                termination_.Request(0);
            } else {
                StartShow();
            }
        }
    }
    printScreenGrab_ = std::make_unique<PrintScreenGrab>();
}

void SaverWindow::StartShow() {
    qApp->installEventFilter(this);
    filterInstalled_ = true;
    if (presentationMode_) {
        presentationBar_ = new ControlBar(static_cast<PresentationActions&>(*this), this);
        presentationBar_->Place(QGuiApplication::primaryScreen()->size());
        // A bar still timing when the show closes must not hide the pointer over the exit banner.
        connect(presentationBar_, &ControlBar::HiddenByTimer, this, [this] {
            if (!closed_) cursor_.Set(false);
        });
    }
    FollowCursorVisibility(*this);
    OpenSecondMonitor();
    if (secondMonitor_) display_->SetSecondMonitorView(&SecondMonitorView(*secondMonitor_));
    if (musicWanted_ || enterSoundsWanted_) mainView_->CallAfterNextPaint([this] { StartSound(); });
    StartMedia();
    scheduler_ = std::make_unique<ItemScheduler>(package_.Header, package_.ItemTable, settings_,
                                                 random_, static_cast<SlideTimer&>(*this),
                                                 static_cast<ShowControl&>(*this));
    // Only the show's first item starts from the desktop.
    scheduler_->BeginShow(settings_.DesktopStart);
}

void SaverWindow::OpenSecondMonitor() {
    const auto screens = QGuiApplication::screens();
    twoMonitors_ = screens.size() > 1 && !settings_.DisableTwoMonitors;
    if (!twoMonitors_) return;
    QScreen* primary = QGuiApplication::primaryScreen();
    QScreen* second = screens[0] == primary ? screens[1] : screens[0];
    secondMonitor_ = CreateSecondMonitorWindow(*second);
}

void SaverWindow::EnterShowMode() { saverActive_ = true; }

void SaverWindow::EnterPreviewMode() {
    previewMode_ = true;
    EnterShowMode();
}

void SaverWindow::OpenConfigurationPanel() {
    // A second raising of the event (the message style raises it twice) finds the
    // work done.
    if (termination_.Requested() || panel_ != nullptr) return;
    // The show's view paints black where the panel's frames leave the dialog's
    // own colour.
    mainView_->hide();
    panel_ = new ConfigPanel(*cfgBox_, OpenExitAddress);
    connect(panel_, &ConfigPanel::CloseRequested, this, &QWidget::close);
    panel_->show();
    // On failure the error box has been shown and the program ends unsaved.
    panelFilled_ = ReadData(true);
    if (!panelFilled_) return;
    cfgBox_->resize(panel_->size());
    setFixedSize(cfgBox_->size());
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    move(screen.center() - rect().center());
}

void SaverWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Without a window manager nothing gives a new window the keyboard: the keys
    // that end the show would go to whichever window had it.
    if (saverActive_ && !previewMode_ && !Embedded()) activateWindow();
    // Wayland tells a program where the pointer is only once it moves over one of its
    // windows: until then QCursor::pos() is no reference for the 5-pixel rule.
    const bool pointerKnown = !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
    if (exitConditions_ && pointerKnown) exitConditions_->SetLastCursorPos(QCursor::pos());
    if (exitConditions_ && !pointerKnown) exitConditions_->ForgetLastCursorPos();
}

void SaverWindow::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (filterInstalled_) {
        qApp->removeEventFilter(this);
        filterInstalled_ = false;
    }
}

bool SaverWindow::eventFilter(QObject* watched, QEvent* event) {
    if (!exitConditions_ || closed_) return false;
    InputKind kind = ClassifyInput(watched, event);
    if (kind == InputKind::Other) return false;
    int key = 0;
    if (kind == InputKind::KeyDown || kind == InputKind::KeyUp)
        key = static_cast<QKeyEvent*>(event)->key();
    const QPoint cursor = QCursor::pos();
    ApplyExitDecision(exitConditions_->Decide(
        kind, key, cursor,
        presentationBar_ != nullptr && presentationBar_->CoversScreenPoint(cursor)));
    return false;
}

void SaverWindow::ApplyExitDecision(const ExitDecision& decision) {
    if (decision.ShowCursor) cursor_.Set(true);
    if (decision.ShowPresentationBar && presentationBar_) presentationBar_->Reveal();
    if (decision.NextItem && presentationBar_) presentationBar_->Trigger(BarAction::Next);
    if (decision.UseF1Url && !package_.Strings.F1Url().empty())
        exitUrl_ = FromWindows1252(package_.Strings.F1Url());
    if (decision.SetWallpaper) SetCurrentImageAsWallpaper();
    if (decision.Close) EndShow();
}

void SaverWindow::Suspend() {
    if (exitConditions_) exitConditions_->SetSuspended(true);
    timerWasActive_ = timer_.isActive();
    timer_.stop();
}

void SaverWindow::Resume() {
    if (timerWasActive_) timer_.start();
    if (exitConditions_) exitConditions_->SetSuspended(false);
}

void SaverWindow::EndShow() {
    try {
        if (!TransitionRunning()) {
            Suspend();
            const bool allowed = !screenSaver_ || screenSaver_->VerifyPassword();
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
            close();
        }
    } catch (const std::exception& error) {
        // Ending the show must never fail: whatever is left is cleaned up at exit.
        Warn("while ending the show: %s", error.what());
    }
}

void SaverWindow::EndProgram() {
    endProgramOnClose_ = true;
    exitBanner_.Dismiss();
    if (closed_)
        QCoreApplication::quit();
    else
        EndShow();
}

void SaverWindow::StopPlayers() {
    if (music_) music_->Finish();
    if (enterSounds_) enterSounds_->Finish();
    if (media_) media_->Finish();
}

void SaverWindow::closeEvent(QCloseEvent* event) {
    if (!closed_ && TransitionRunning()) {
        // Closing under a running worker would pull its surface away; it stops at
        // its next frame and its completion handler closes the window again.
        display_->Transition().AbortForClose();
        event->ignore();
        return;
    }
    if (!closed_) RunCloseSequence();
    event->accept();
    // Inside another program's window this is no top-level window, and Qt ends the
    // event loop only when the last top-level window closes.
    if (Embedded()) QCoreApplication::quit();
}

void SaverWindow::RunCloseSequence() {
    closed_ = true;
    if (display_) display_->Transition().Abort();
    timer_.stop();
    StopPlayers();
    hide();
    cursor_.Set(true);
    screenSaver_.reset();
    // A close that did not come through EndShow silences the show too.
    StopPlayers();
    if (!previewMode_) {
        if (music_) music_->DeleteCurrentTrackFile();
        if (saverActive_ && !exitUrl_.isEmpty()) OpenExitAddress(exitUrl_);
        if (!saverActive_) SaveSettings();
    }
    if (saverActive_) {
        ReleaseShowPictures();
        if (!previewMode_) ShowExitBanner();
    }
    // Other windows (the playlist editor, the About window) may still be open.
    if (endProgramOnClose_) QCoreApplication::quit();
}

void SaverWindow::SaveSettings() {
    // A panel that was never filled from the store must not overwrite it.
    if (!panelFilled_) return;
    try {
        Registry registry = Registry::CurrentUser();
        WriteUserSettings(registry, package_.Strings.SaverName(), panel_->Values());
    } catch (const RegistryError& error) {
        ShowMessageBox(QMessageBox::Critical,
                       QStringLiteral("The settings could not be saved: %1").arg(error.what()));
        termination_.Request(1);
    }
}

void SaverWindow::ReleaseShowPictures() {
    // The display and the scheduler themselves stay until the window goes: a close
    // can come from inside their own callbacks (a transition's completion finishing
    // the show runs in the display's invoker and the scheduler's OnTransitionEnded).
    if (display_) display_->SetSecondMonitorView(nullptr);
    // The input that ends the show may be on its way to the second monitor's window
    // right now: it goes once that event has been delivered.
    if (secondMonitor_) {
        secondMonitor_->hide();
        secondMonitor_.release()->deleteLater();
    }
}

bool SaverWindow::Embedded() const {
    return windowHandle() != nullptr && windowHandle()->parent() != nullptr;
}

int SaverWindow::LoadedItem() const { return display_->LoadedItem(); }
bool SaverWindow::TransitionRunning() const { return display_ && display_->Transition().Running(); }
bool SaverWindow::ClosePending() const {
    return display_ && display_->Transition().AbortRequested();
}
bool SaverWindow::PresentationPaused() const { return presentationMode_ && !PresentationPlaying(); }

void SaverWindow::ShowItem(const ItemChange& change, bool desktopStart) {
    // What the last item and its transition freed goes back before the next one loads.
    GiveFreeMemoryBack();
    switch (display_->ShowItem(change, desktopStart)) {
        case ItemDisplay::Outcome::TransitionStarted:
            break;
        case ItemDisplay::Outcome::Shown:
            AnimateGif();
            break;
        case ItemDisplay::Outcome::Unchanged:
        case ItemDisplay::Outcome::MediaStarted:
            break;
    }
}

void SaverWindow::StopGif() {
    if (display_) display_->StopGif();
}

void SaverWindow::AnimateGif() {
    if (display_) display_->AnimateGif();
}

void SaverWindow::ShowExitBanner() {
    // Inside another program's window the show ends with that window: nothing may
    // outlive it. The banner shown here is the last window left, so closing it ends
    // the program.
    if (!saverActive_ || previewMode_ || Embedded() || TransitionRunning()) return;
    exitBanner_.Show(package_, QGuiApplication::primaryScreen()->geometry());
}

void SaverWindow::SetCurrentImageAsWallpaper() {
    const int item = display_->ShownItem();
    if (item < 0 || static_cast<size_t>(item) >= package_.ItemTable.size()) return;
    const ItemRecord& record = package_.ItemTable[item];
    const ItemKind kind = ItemKindOf(record.Extension);
    if (kind == ItemKind::Video || kind == ItemKind::FlashMovie) return;
    DrawWallpaperNotice(mainView_->Bitmap());
    // A running transition puts its own frames on screen; the notice shows after it.
    if (!TransitionRunning()) mainView_->ShowBitmap();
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

void SaverWindow::SkipRunningTransition() {
    if (!TransitionRunning()) return;
    display_->Transition().Skip();
}

void SaverWindow::Next() {
    SkipRunningTransition();
    scheduler_->AdvanceNow();
}

void SaverWindow::Back() {
    SkipRunningTransition();
    scheduler_->StepBack();
    scheduler_->AdvanceNow();
}

void SaverWindow::Pause() {
    timer_.stop();
    display_->Transition().Skip();
}

void SaverWindow::Play() {
    // A running transition restarts the timer when it hands back.
    if (!TransitionRunning()) scheduler_->AdvanceNow();
}

void SaverWindow::Close() { close(); }

void SaverWindow::SetInterval(int milliseconds) { timer_.setInterval(milliseconds); }

void SaverWindow::SetEnabled(bool enabled) {
    if (!enabled)
        timer_.stop();
    else if (!timer_.isActive())
        timer_.start();
}

}  // namespace ss
