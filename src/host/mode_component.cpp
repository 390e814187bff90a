#include "host/mode_component.h"

#include <QFrame>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <cstdlib>

#include "platform/registry.h"
#include "platform/warn.h"
#include "platform/x11_screen_saver.h"
#include "platform/x11_windows.h"
#include "show/cursor_visibility.h"
#include "show/message_box.h"

namespace ss {
namespace {

constexpr int kHostWatchMs = 100;
constexpr int kPreviewWidth = 152;
constexpr int kPreviewHeight = 112;
const char kDisplayPropertiesTitle[] = "Display Properties";
const char kDesktopKey[] = "Control Panel\\Desktop";
const char kUsePasswordValue[] = "ScreenSaveUsePassword";

// The second argument as a decimal number; `fallback` when it is missing or not a number.
long long SecondArgument(const QStringList& arguments, long long fallback) {
    if (arguments.size() < 2) return fallback;
    bool ok = false;
    long long value = arguments[1].trimmed().toUpper().toLongLong(&ok, 10);
    return ok ? value : fallback;
}

// X11 has no disabled state for another program's window; raising it is what is left.
void DisplayPropertiesToFront() {
    BringX11WindowToFront(FindTopLevelWindow(kDisplayPropertiesTitle));
}

}  // namespace

ModeComponent::ModeComponent(QWidget& owner, QStringList arguments)
    : ConfigurationBoxMessage(QStringLiteral("This screen saver has no options that you can set.")),
      owner_(owner),
      arguments_(std::move(arguments)) {}

ModeComponent::~ModeComponent() {
    UnhookOwnerWindow();
    if (SystemKeysDisabled) SetSaverRunning(false);
    if (AutoMouseHide) ShowCursor(true);
}

QString ModeComponent::ModeLetterOf(const QStringList& arguments) {
    if (arguments.isEmpty()) return {};
    return arguments.front().toUpper().mid(1, 1);
}

void ModeComponent::Loaded() {
    bool panelOnForm =
        ConfigurationBoxPanel != nullptr && owner_.isAncestorOf(ConfigurationBoxPanel);
    if (!panelOnForm) {
        ConfigurationBoxStyle = ConfigBoxStyle::MessageBox;
        ConfigurationBoxPanel = nullptr;
    } else if (AutoPanelHide) {
        ConfigurationBoxPanel->hide();
    }
    if (AutoEnable) ActivateFromCommandLine();
}

void ModeComponent::ActivateFromCommandLine() {
    QString letter = ModeLetter();
    if (letter == QLatin1String("P"))
        ActivatePreview();
    else if (letter == QLatin1String("S"))
        ActivateMainSaverIn(SecondArgument(arguments_, 0));
    else if (letter == QLatin1String("A"))
        ActivatePasswordChange();
    else
        ActivateConfigBox();
}

void ModeComponent::ActivatePreview() {
    Raise(OnBeforePreviewActive);
    if (PreviewWindow) {
        long long parent = SecondArgument(arguments_, -1);
        if (parent != -1) {
            const QSize parentSize = ReparentInto(static_cast<unsigned long>(parent));
            owner_.setEnabled(false);
            if (AutoMaximize) owner_.resize(QGuiApplication::primaryScreen()->size());
            // Children follow the form's size through its layout; there are no
            // fixed-size controls to scale.
            owner_.setGeometry(QRect(QPoint(0, 0), PreviewFillsParent
                                                       ? parentSize
                                                       : QSize(kPreviewWidth, kPreviewHeight)));
        }
    }
    Raise(OnPreviewActive);
}

QSize ModeComponent::ReparentInto(unsigned long parent) {
    auto size = X11WindowSize(parent);
    if (!size) throw ForeignWindowError("window " + std::to_string(parent) + " does not exist");
    owner_.setWindowFlags(Qt::Widget | Qt::FramelessWindowHint);
    owner_.winId();
    owner_.windowHandle()->setParent(QWindow::fromWinId(parent));
    // The form goes with its host: a settings dialog destroys its preview's window,
    // and nothing else would tell this process.
    auto* watch = new QTimer(&owner_);
    QObject::connect(watch, &QTimer::timeout, &owner_, [owner = &owner_, watch, parent] {
        if (X11WindowSize(parent)) return;
        watch->stop();
        owner->close();
    });
    watch->start(kHostWatchMs);
    return QSize(size->width, size->height);
}

void ModeComponent::ActivateMainSaver() { ActivateMainSaverIn(0); }

void ModeComponent::ActivateMainSaverIn(long long host) {
    Raise(OnBeforeMainSaverActive);
    if (MainScreenSaver) {
        if (SystemKeysDisabled) SetSaverRunning(true);
        if (AutoMouseHide) ShowCursor(false);
        // A window given with the mode is xscreensaver's: the show fills it, since
        // a window of our own could not rise above it.
        if (host > 0) {
            owner_.setGeometry(QRect(QPoint(0, 0), ReparentInto(static_cast<unsigned long>(host))));
        } else {
            if (AutoMaximize) {
                owner_.setGeometry(QGuiApplication::primaryScreen()->geometry());
                owner_.setWindowState(Qt::WindowFullScreen);
            }
            Qt::WindowFlags flags = owner_.windowFlags();
            if (AutoBorderLess) flags |= Qt::FramelessWindowHint;
            if (AutoOnTop) flags |= Qt::WindowStaysOnTopHint;
            owner_.setWindowFlags(flags);
        }
    }
    HookOwnerWindow();
    Raise(OnMainSaverActive);
}

void ModeComponent::ActivateConfigBox() {
    Raise(OnBeforeConfigBoxActive);
    bool fromDisplayProperties = ModeLetter() == QLatin1String("C");
    if (ConfigurationBox && ConfigurationBoxStyle == ConfigBoxStyle::Panel) {
        ShowConfigurationPanel();
        if (fromDisplayProperties) DisplayPropertiesToFront();
    }
    if (ConfigurationBox && ConfigurationBoxStyle == ConfigBoxStyle::MessageBox) {
        owner_.setWindowState(Qt::WindowNoState);
        owner_.move(-owner_.width() - 100, owner_.y());
        ShowMessageBox(QMessageBox::Information, ConfigurationBoxMessage);
        Raise(OnConfigBoxActive);
        if (fromDisplayProperties) DisplayPropertiesToFront();
        Terminate(0);
    }
    Raise(OnConfigBoxActive);
}

void ModeComponent::ShowConfigurationPanel() {
    // Panels are plain frames; labels, lists and scroll areas are frames too,
    // but no panels.
    for (QFrame* frame : owner_.findChildren<QFrame*>()) {
        if (frame->metaObject() == &QFrame::staticMetaObject && frame != ConfigurationBoxPanel)
            frame->hide();
    }
    ConfigurationBoxPanel->show();
    ConfigurationBoxPanel->move(0, 0);
    ConfigurationBoxPanel->raise();
    owner_.setWindowState(Qt::WindowNoState);
    owner_.setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    owner_.resize(ConfigurationBoxPanel->size());
    QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    owner_.move(screen.center() - owner_.rect().center());
}

void ModeComponent::ActivatePasswordChange() {
    Raise(OnBeforePasswordSet);
    // No password-change service exists on this platform: only the window state
    // and the events remain.
    if (PasswordSetting) owner_.setWindowState(Qt::WindowMinimized);
    Raise(OnPasswordSet);
    if (PasswordSetting) Terminate(0);
}

bool ModeComponent::VerifyPassword() {
    if (AutoMouseHide) ShowCursor(true);
    if (ModeLetter() != QLatin1String("S")) return true;
    if (PasswordRequired()) {
        // This platform offers no screen-saver password verifier; as where the
        // verifier is missing, the saver may close. Say so rather than pretend.
        Warn("%s is set, but there is no password verifier; closing unchecked", kUsePasswordValue);
    }
    return true;
}

bool ModeComponent::PasswordRequired() const {
    try {
        auto value = Registry::CurrentUser().Read(kDesktopKey, kUsePasswordValue);
        if (!value) return false;
        if (value->Type == RegistryType::Number) return value->Number != 0;
        return value->Bytes.empty() ? false : std::atoi(value->Bytes.c_str()) != 0;
    } catch (const RegistryError&) {
        return false;
    }
}

void ModeComponent::Raise(const NotifyEvent& event) {
    if (event) event(*this);
}

void ModeComponent::Terminate(int status) {
    if (OnTerminate) OnTerminate(status);
}

void ModeComponent::HookOwnerWindow() {
    // Keeping the system from starting a screen saver over ours is the X screen
    // saver's suspension, held from here until destruction.
    hooked_ = true;
    SetSaverRunning(true);
}

void ModeComponent::UnhookOwnerWindow() {
    if (!hooked_) return;
    hooked_ = false;
    SetSaverRunning(false);
}

void ModeComponent::SetSaverRunning(bool running) {
    if (running == saverRunning_) return;
    saverRunning_ = running;
    SuspendX11ScreenSaver(running);
}

std::unique_ptr<ScreenSaverMode> CreateModeComponent(const QStringList& arguments, QWidget& form,
                                                     ModeHandlers handlers,
                                                     bool previewFillsParent) {
    auto component = std::make_unique<ModeComponent>(form, arguments);
    component->AutoEnable = false;
    component->PreviewFillsParent = previewFillsParent;
    // With no panel to open, the component falls back to its message.
    component->ConfigurationBoxStyle = ConfigBoxStyle::Panel;
    component->ConfigurationBoxPanel = form.findChild<QFrame*>(QStringLiteral("CfgBox"));
    component->OnPreviewActive = [h = handlers.EnterPreview](ModeComponent&) { h(); };
    component->OnMainSaverActive = [h = handlers.EnterShow](ModeComponent&) { h(); };
    component->OnConfigBoxActive = [h = handlers.OpenConfiguration](ModeComponent&) { h(); };
    component->OnTerminate = handlers.Terminate;
    component->Loaded();
    return component;
}

}  // namespace ss
