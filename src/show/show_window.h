// ShowWindow: the full-screen window of the show or a presentation. It reads the
// package and the user's settings, hands the show to a ShowSession and feeds it
// the input (through an application-wide event filter) and its own close.
#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

#include "package/package_reader.h"
#include "show/show_mode.h"
#include "show/show_session.h"
#include "windows/termination_request.h"

namespace ss {

class FrameView;

// The show's package with its tables; throws when it cannot be read.
using PackageSource = std::function<Package()>;

class ShowWindow final : public QWidget {
    Q_OBJECT
public:
    // `programFile` stands for the program's own file (the package at its end),
    // which `source` has read; without a source the show reads it from there.
    ShowWindow(QString programFile, ShowMode mode, PackageSource source = {});
    ~ShowWindow() override;

    // Covers the primary screen, frameless and on top, or fills the mode's host
    // window. Throws ForeignWindowError when the host window does not exist.
    void Place();
    // Reads the package and the user's settings and starts the show. False when
    // the program is to end instead: the termination has been requested (see
    // Termination()), after the error box when the reading failed.
    bool Start();
    // The system stops the player: the show ends in order as for an input, then
    // the program, without waiting for the exit banner (one already up goes too).
    void EndProgram();

    bool PresentationMode() const { return mode_.Presentation; }
    const TerminationRequest& Termination() const { return termination_; }
    FrameView& MainView() { return *mainView_; }
    // The show; null before Start and when it failed.
    ShowSession* Session() { return session_.get(); }

protected:
    // Input anywhere in the program goes to the show.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // The package, the user's settings and the session made from them; on
    // failure the error box is shown and false returned.
    bool OpenSession();

    QString programFile_;
    const ShowMode mode_;
    PackageSource source_;
    FrameView* mainView_ = nullptr;
    std::unique_ptr<SystemHold> hold_;  // until the session takes it
    std::unique_ptr<ShowSession> session_;
    bool filterInstalled_ = false;
    TerminationRequest termination_;
};

}  // namespace ss
