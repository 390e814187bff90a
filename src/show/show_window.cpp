#include "show/show_window.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QVBoxLayout>

#include "package/ui_string_table.h"
#include "show/exit_conditions.h"
#include "show/frame_view.h"
#include "windows/application_state.h"
#include "windows/foreign_window.h"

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

ShowWindow::ShowWindow(QString programFile, ShowMode mode, PackageSource source)
    : programFile_(std::move(programFile)), mode_(mode), source_(std::move(source)) {
    setWindowTitle(ApplicationTitle());
    setMouseTracking(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    mainView_ = new FrameView(this);
    layout->addWidget(mainView_);
    // No taskbar entry to hide: the full-screen window is frameless and stays on top.
    mainView_->SetBitmapSize(QGuiApplication::primaryScreen()->size());
}

ShowWindow::~ShowWindow() {
    // The show goes first: a worker still running paints through the window's view.
    session_.reset();
    if (filterInstalled_) qApp->removeEventFilter(this);
    ReleaseUiStringTable();
}

void ShowWindow::Place() {
    // A window given with the mode is xscreensaver's: the show fills it, since a
    // window of our own could not rise above it.
    if (mode_.HostWindow != 0) {
        setGeometry(QRect(QPoint(0, 0), ReparentInto(*this, mode_.HostWindow)));
        return;
    }
    setGeometry(QGuiApplication::primaryScreen()->geometry());
    setWindowState(Qt::WindowFullScreen);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
}

bool ShowWindow::Start() {
    hold_ = std::make_unique<SystemHold>();
    if (!OpenSession()) {
        termination_.Request(1);
        return false;
    }
    if (mode_.Presentation && !session_->Data().Header.AllowExeMode) {
        termination_.Request(0);
        return false;
    }
    qApp->installEventFilter(this);
    filterInstalled_ = true;
    session_->Start(std::move(hold_));
    return true;
}

void ShowWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Without a window manager nothing gives a new window the keyboard: the keys
    // that end the show would go to whichever window had it.
    if (!InsideForeignWindow(*this)) activateWindow();
    if (session_) session_->WindowShown();
}

void ShowWindow::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (filterInstalled_) {
        qApp->removeEventFilter(this);
        filterInstalled_ = false;
    }
}

bool ShowWindow::eventFilter(QObject* watched, QEvent* event) {
    if (!session_) return false;
    InputKind kind = ClassifyInput(watched, event);
    if (kind == InputKind::Other) return false;
    int key = 0;
    if (kind == InputKind::KeyDown || kind == InputKind::KeyUp)
        key = static_cast<QKeyEvent*>(event)->key();
    session_->Input(kind, key, QCursor::pos());
    return false;
}

void ShowWindow::EndProgram() {
    if (session_)
        session_->EndProgram();
    else
        QCoreApplication::quit();
}

void ShowWindow::closeEvent(QCloseEvent* event) {
    if (session_ && !session_->MayCloseNow()) {
        event->ignore();
        return;
    }
    if (session_) session_->CloseShow();
    event->accept();
    // Inside another program's window this is no top-level window, and Qt ends the
    // event loop only when the last top-level window closes.
    if (InsideForeignWindow(*this)) QCoreApplication::quit();
}

}  // namespace ss
