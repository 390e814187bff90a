// ConfigDialog: the configuration mode's window, a fixed-size dialog holding the
// configuration panel and the windows it opens (About, the playlist editor). It
// reads the package and the user's settings itself, fills the panel from them
// and saves the panel's values when it closes.
#pragma once

#include <QString>
#include <QWidget>
#include <memory>
#include <string>

#include "windows/termination_request.h"
#include "windows/url_opener.h"

namespace ss {

class AboutWindow;
class ConfigPanel;
class MediaSoundPreview;
class PlaylistWindow;

class ConfigDialog final : public QWidget {
    Q_OBJECT
public:
    // Reads from the package at the end of `programFile` (without its tables) and
    // the settings store. When that fails the error box has been shown and the
    // termination requested: the program ends without showing the dialog.
    ConfigDialog(QString programFile, UrlOpener openUrl);
    ~ConfigDialog() override;

    ConfigPanel& Panel() { return *panel_; }
    // Raised when the reading or the saving failed.
    const TerminationRequest& Termination() const { return termination_; }
    // The system stops the player: the dialog closes, saving, and the program ends.
    void EndProgram();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    bool Fill();
    void SaveSettings();

    QString programFile_;
    std::string saverName_;  // the settings' key
    UrlOpener openUrl_;
    ConfigPanel* panel_ = nullptr;
    std::unique_ptr<MediaSoundPreview> soundPreview_;
    std::unique_ptr<PlaylistWindow> playlistWindow_;
    std::unique_ptr<AboutWindow> aboutWindow_;
    TerminationRequest termination_;
    // Only a panel filled from the store may overwrite it.
    bool filled_ = false;
    bool closed_ = false;
    bool endProgramOnClose_ = false;
};

}  // namespace ss
