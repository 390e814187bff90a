// SaverWindow: the program's main window. Its creation lets the mode component
// choose the mode: it paints the preview, opens the configuration panel or reads
// the package and hands the show to a ShowSession, which an application-wide
// event filter feeds the input and the window's close ends.
#pragma once

#include <QFrame>
#include <QString>
#include <QWidget>
#include <memory>
#include <string>

#include "package/package_reader.h"
#include "settings/user_settings.h"
#include "show/message_box.h"
#include "show/screen_saver_mode.h"
#include "show/show_session.h"
#include "show/termination_request.h"

namespace ss {

class ConfigPanel;
class FrameView;
class PrintScreenGrab;

// The presentation rule: a program started under a name ending in ".EXE" runs as
// a presentation, the full-screen show whatever the mode argument says.
bool IsPresentationName(const QString& startName);

class SaverWindow final : public QWidget {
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

    // Reads the package and the user's settings; on failure shows the error box,
    // requests termination and returns false.
    bool ReadData(bool FromConfigPanel);
    // The system stops the player: the show ends in order as for an input, then
    // the program, without waiting for the exit banner (one already up goes too).
    void EndProgram();

    // Raised when the program is to end instead of running (or after leaving) the
    // event loop: a failed start or save, or a mode whose work is done.
    const TerminationRequest& Termination() const { return termination_; }

    FrameView& MainView() { return *mainView_; }
    // The configuration panel once the configuration mode has opened it.
    ConfigPanel* Panel() { return panel_; }
    // The running show; null outside the show.
    ShowSession* Session() { return session_.get(); }

protected:
    // Input anywhere in the program goes to the show.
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
    void EnterShowMode();
    void EnterPreviewMode();
    void OpenConfigurationPanel();
    // The window closes outside a show: the system is restored and the settings
    // are saved, as the mode asks.
    void RunCloseSequence();
    void SaveSettings();

    QString programFile_;
    std::unique_ptr<ScreenSaverMode> screenSaver_;
    Package package_;  // assigned by ReadData only
    Settings settings_;

    FrameView* mainView_ = nullptr;
    // CfgBox: the mode component turns the window into a dialog showing only
    // this panel; the controls are built into it when the configuration opens.
    QFrame* cfgBox_ = nullptr;
    ConfigPanel* panel_ = nullptr;
    bool panelFilled_ = false;
    std::unique_ptr<ShowSession> session_;
    std::unique_ptr<PrintScreenGrab> printScreenGrab_;
    bool filterInstalled_ = false;
    TerminationRequest termination_;
    bool closed_ = false;
    bool endProgramOnClose_ = false;
    bool saverActive_ = false;
    bool previewMode_ = false;
    bool presentationMode_ = false;
};

}  // namespace ss
