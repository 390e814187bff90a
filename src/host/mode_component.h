// ModeComponent: reads the screen-saver mode from the command line, prepares its
// owning form for it (preview child of a foreign window, full-screen show,
// configuration dialog, password-change request), raises an event before and
// after each activation, keeps the X screen saver from starting while it runs and
// offers the password check that decides whether the full-screen saver may close.
#pragma once

#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "show/screen_saver_mode.h"

namespace ss {

// The preview's parent window does not exist.
class ForeignWindowError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class ConfigBoxStyle { MessageBox, Panel };

class ModeComponent final : public ScreenSaverMode {
public:
    using NotifyEvent = std::function<void(ModeComponent& sender)>;
    using TerminateEvent = std::function<void(int status)>;

    // `arguments` are the command-line arguments after the program's own options,
    // the mode argument first.
    ModeComponent(QWidget& owner, QStringList arguments);
    ~ModeComponent() override;
    ModeComponent(const ModeComponent&) = delete;
    ModeComponent& operator=(const ModeComponent&) = delete;

    bool AutoEnable = true;
    bool AutoMaximize = true;
    bool AutoBorderLess = true;
    bool AutoOnTop = true;
    bool AutoMouseHide = true;
    bool AutoPanelHide = true;
    bool PreviewWindow = true;
    // The preview fills its parent window instead of taking 152 x 112 of it.
    bool PreviewFillsParent = false;
    bool MainScreenSaver = true;
    bool ConfigurationBox = true;
    ConfigBoxStyle ConfigurationBoxStyle = ConfigBoxStyle::MessageBox;
    QWidget* ConfigurationBoxPanel = nullptr;
    QString ConfigurationBoxMessage;
    bool SystemKeysDisabled = true;
    bool PasswordSetting = true;

    NotifyEvent OnPreviewActive;
    NotifyEvent OnMainSaverActive;
    NotifyEvent OnConfigBoxActive;
    NotifyEvent OnPasswordSet;
    NotifyEvent OnBeforePreviewActive;
    NotifyEvent OnBeforeMainSaverActive;
    NotifyEvent OnBeforeConfigBoxActive;
    NotifyEvent OnBeforePasswordSet;
    // Asks the program to end with `status`: the mode's work is done.
    TerminateEvent OnTerminate;

    // The upper-cased character after the first one of the first argument; empty
    // without one.
    static QString ModeLetterOf(const QStringList& arguments);
    QString ModeLetter() const { return ModeLetterOf(arguments_); }

    // Called once the owner's properties are set: checks the configuration panel
    // and, with AutoEnable, activates from the command line.
    void Loaded();

    void ActivateFromCommandLine() override;
    void ActivatePreview();
    // The full-screen show in a window of its own, whatever the arguments say.
    void ActivateMainSaver() override;
    void ActivateConfigBox();
    void ActivatePasswordChange();
    bool VerifyPassword() override;

private:
    // The full-screen show; inside window `host` when that is above 0.
    void ActivateMainSaverIn(long long host);
    void Raise(const NotifyEvent& event);
    void Terminate(int status);
    void HookOwnerWindow();
    void UnhookOwnerWindow();
    void SetSaverRunning(bool running);
    // Makes the form a child at 0,0 of another program's window; returns that
    // window's size. Throws ForeignWindowError when the window does not exist.
    QSize ReparentInto(unsigned long parent);
    void ShowConfigurationPanel();
    bool PasswordRequired() const;

    QWidget& owner_;
    QStringList arguments_;
    bool hooked_ = false;
    bool saverRunning_ = false;
};

// The mode component as the main window uses it: it opens the window's "CfgBox"
// panel for the configuration and reports the modes to `handlers`; it does not
// activate by itself.
std::unique_ptr<ScreenSaverMode> CreateModeComponent(const QStringList& arguments, QWidget& form,
                                                     ModeHandlers handlers,
                                                     bool previewFillsParent = false);

}  // namespace ss
