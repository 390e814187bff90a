#include "show/saver_window.h"

#include <QCloseEvent>
#include <QCursor>
#include <QFile>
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
#include "platform/x11_key_grab.h"
#include "show/application_state.h"
#include "show/exit_address.h"
#include "show/frame_view.h"
#include "show/item_display.h"
#include "show/media_panel.h"
#include "show/second_monitor.h"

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

SaverWindow::SaverWindow(QString programFile, const QString& startName, const ModeFactory& modeFactory)
    : programFile_(std::move(programFile)) {
    setWindowTitle(ApplicationTitle());
    setMouseTracking(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    mainView_ = new FrameView(this);
    layout->addWidget(mainView_);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, [this] { scheduler_->TimerTimer(); });
    FormCreate(startName, modeFactory);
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

void SaverWindow::FormCreate(const QString& startName, const ModeFactory& modeFactory) {
    ModeHandlers handlers{[this] { ScreenSaverPreviewActive(); }, [this] { ScreenSaverMainSaverActive(); },
                          [this] { ScreenSaverConfigBoxActive(); }};
    screenSaver_ = modeFactory(*this, std::move(handlers));
    PresentationMode = QFileInfo(startName).suffix().toUpper() == QLatin1String("EXE");
    if (PresentationMode) {
        screenSaver_->ActivateMainSaver();
        cursor_.Set(false);
    } else {
        screenSaver_->ActivateFromCommandLine();
    }
    // No taskbar entry to hide: the full-screen window is frameless and stays on top.
    mainView_->SetBitmapSize(QGuiApplication::primaryScreen()->size());

    if (SaverActive) {
        if (PreviewMode) {
            setStyleSheet(QStringLiteral("background: black"));
        } else {
            random_.Reseed(static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
            if (!ReadData(false)) {
                RequestTermination(1);
            } else if (PresentationMode && !package_.Header.AllowExeMode) {
                RequestTermination(0);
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
    OpenSecondMonitor();
    if (secondMonitor_) display_->SetSecondMonitorView(&SecondMonitorView(*secondMonitor_));
    StartMedia();
    scheduler_ = std::make_unique<ItemScheduler>(package_.Header, package_.ItemTable, settings_, random_,
                                                 static_cast<SlideTimer&>(*this), static_cast<ShowControl&>(*this));
    // Only the show's first item starts from the desktop.
    scheduler_->BeginShow(settings_.DesktopStart);
}

void SaverWindow::OpenSecondMonitor() {
    const auto screens = QGuiApplication::screens();
    TwoMonitors = screens.size() > 1 && !settings_.DisableTwoMonitors;
    if (!TwoMonitors) return;
    QScreen* primary = QGuiApplication::primaryScreen();
    QScreen* second = screens[0] == primary ? screens[1] : screens[0];
    secondMonitor_ = CreateSecondMonitorWindow(*second);
}

void SaverWindow::ScreenSaverMainSaverActive() { SaverActive = true; }

void SaverWindow::ScreenSaverPreviewActive() {
    PreviewMode = true;
    ScreenSaverMainSaverActive();
}

void SaverWindow::ScreenSaverConfigBoxActive() {
    // The configuration panel reads the package when it opens; its controls come
    // with the panel. A second raising of the event finds the work done.
    if (!TerminationRequested() && package_.FilePath.empty()) ReadData(true);
}

void SaverWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (exitConditions_) exitConditions_->SetLastCursorPos(QCursor::pos());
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
    if (kind == InputKind::KeyDown || kind == InputKind::KeyUp) key = static_cast<QKeyEvent*>(event)->key();
    ApplyExitDecision(exitConditions_->Decide(kind, key, QCursor::pos(), false));
    return false;
}

void SaverWindow::ApplyExitDecision(const ExitDecision& decision) {
    if (decision.ShowCursor) cursor_.Set(true);
    if (decision.NextItem && scheduler_) {
        if (TransitionRunning()) display_->Transition().Skip();
        scheduler_->AdvanceNow();
    }
    if (decision.UseF1Url && !package_.Strings.F1Url().empty())
        exitUrl_ = FromWindows1252(package_.Strings.F1Url());
    if (decision.SetWallpaper)
        std::fprintf(stderr, "ssplayer: setting the current picture as wallpaper is not available yet\n");
    FinishScreenSaver(decision.Close);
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

void SaverWindow::FinishScreenSaver(bool Close) {
    try {
        if (Close && !TransitionRunning()) {
            Suspend();
            if (screenSaver_ && !screenSaver_->VerifyPassword()) Close = false;
            Resume();
        }
        if (!Close) return;
        StopGif();
        StopPlayers();
        if (TransitionRunning()) {
            // The worker stops at its next frame without its final paint; its
            // completion handler finishes the show.
            display_->Transition().AbortForClose();
        } else {
            close();
        }
    } catch (const std::exception&) {
        // Ending the show must never fail: whatever is left is cleaned up at exit.
    }
}

void SaverWindow::StopPlayers() {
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
    if (!closed_) FormClose();
    event->accept();
    // Inside another program's window this is no top-level window, and Qt ends the
    // event loop only when the last top-level window closes.
    if (windowHandle() != nullptr && windowHandle()->parent() != nullptr) QCoreApplication::quit();
}

void SaverWindow::FormClose() {
    closed_ = true;
    if (display_) display_->Transition().Abort();
    timer_.stop();
    StopPlayers();
    hide();
    cursor_.Set(true);
    QFile::remove(QString::fromStdString(TempFolder() + "SSDATA.DAT"));
    screenSaver_.reset();
    if (!PreviewMode) {
        if (SaverActive && !exitUrl_.isEmpty()) OpenExitAddress(exitUrl_);
    }
    if (SaverActive) {
        ReleaseShowPictures();
    }
}

void SaverWindow::ReleaseShowPictures() {
    // The display and the scheduler themselves stay until the window goes: a close
    // can come from inside their own callbacks (a transition's completion finishing
    // the show runs in the display's invoker and the scheduler's RestartTimer).
    if (display_) display_->SetSecondMonitorView(nullptr);
    secondMonitor_.reset();
}

int SaverWindow::LoadedItem() const { return display_->LoadedItem; }
bool SaverWindow::TransitionRunning() const { return display_ && display_->Transition().Running(); }
bool SaverWindow::AbortTransition() const { return display_ && display_->Transition().AbortRequested(); }
bool SaverWindow::PresentationPaused() const { return PresentationMode && !PresentationPlaying; }

void SaverWindow::ShowItem(const ItemChange& change, bool desktopStart) {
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

void SaverWindow::StopGif() {}
void SaverWindow::AnimateGif() {}

void SaverWindow::ShowExitBanner() {}

void SaverWindow::SetInterval(int milliseconds) { timer_.setInterval(milliseconds); }

void SaverWindow::SetEnabled(bool enabled) {
    if (!enabled)
        timer_.stop();
    else if (!timer_.isActive())
        timer_.start();
}

}  // namespace ss
