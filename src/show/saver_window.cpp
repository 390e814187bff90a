#include "show/saver_window.h"

#include <QCloseEvent>
#include <QCursor>
#include <QFileInfo>
#include <QGuiApplication>
#include <QVBoxLayout>

#include "package/ui_string_table.h"
#include "panel/config_panel.h"
#include "platform/file_names.h"
#include "platform/registry.h"
#include "platform/x11_key_grab.h"
#include "show/application_state.h"
#include "show/cursor_visibility.h"
#include "show/exit_address.h"
#include "show/exit_conditions.h"
#include "show/frame_view.h"
#include "show/message_box.h"
#include "windows/preview_picture.h"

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
    StartMode(startName, modeFactory);
}

SaverWindow::~SaverWindow() {
    // The show goes first: a worker still running paints through the window's view.
    session_.reset();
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
            if (!ReadData(false)) {
                termination_.Request(1);
            } else if (presentationMode_ && !session_->Data().Header.AllowExeMode) {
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
    session_->Start(std::move(screenSaver_));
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
    if (saverActive_ && !previewMode_ && !InsideForeignWindow(*this)) activateWindow();
    if (session_) session_->WindowShown();
}

void SaverWindow::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (filterInstalled_) {
        qApp->removeEventFilter(this);
        filterInstalled_ = false;
    }
}

bool SaverWindow::eventFilter(QObject* watched, QEvent* event) {
    if (!session_) return false;
    InputKind kind = ClassifyInput(watched, event);
    if (kind == InputKind::Other) return false;
    int key = 0;
    if (kind == InputKind::KeyDown || kind == InputKind::KeyUp)
        key = static_cast<QKeyEvent*>(event)->key();
    session_->Input(kind, key, QCursor::pos());
    return false;
}

void SaverWindow::EndProgram() {
    if (session_) {
        session_->EndProgram();
        return;
    }
    endProgramOnClose_ = true;
    if (closed_)
        QCoreApplication::quit();
    else
        close();
}

void SaverWindow::closeEvent(QCloseEvent* event) {
    if (session_ && !session_->MayCloseNow()) {
        event->ignore();
        return;
    }
    if (session_)
        session_->CloseShow();
    else if (!closed_)
        RunCloseSequence();
    closed_ = true;
    event->accept();
    // Inside another program's window this is no top-level window, and Qt ends the
    // event loop only when the last top-level window closes.
    if (InsideForeignWindow(*this)) QCoreApplication::quit();
}

void SaverWindow::RunCloseSequence() {
    closed_ = true;
    hide();
    ShowCursor(true);
    screenSaver_.reset();
    if (!saverActive_) SaveSettings();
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

}  // namespace ss
