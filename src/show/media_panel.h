// PanelDisplay and what plays in it: video items through the video player, Flash
// items through the Flash host, each placed over the background by PlaceMediaPanel
// from the item's natural size. The video's panel is a native child window of the
// show window (mpv draws into it); the Flash host is a plain child of the show
// window, since its web view draws through OpenGL, set up by the show window.
// Both stay disabled while they play (the movie only when the mouse-move exit is
// on), so that input over them reaches the show window's exit rules as it does
// over a picture.
//
// A player is made only when the package has items of its kind: a package without
// Flash items never starts the web engine, one without videos never loads the media
// plugin. The Flash player comes from the plugin main() prepared (see
// PrepareFlashHost), the video player from the media plugin at the first video.
#pragma once

#include <QObject>
#include <QSize>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "flash/flash_item_timer.h"
#include "package/package_reader.h"
#include "platform/random.h"
#include "settings/user_settings.h"

namespace ss {

class FlashPlayer;
class MediaPlayer;
class VideoItemPlayer;

// Whether a show of `package` needs the Flash host: it has Flash items.
bool NeedsFlashHost(const Package& package);
// Whether it has videos, which play through the media plugin.
bool HasVideoItems(const Package& package);

class MediaPanel : public QObject {
    Q_OBJECT
public:
    // `window` is the show window and `area` the size of its frames, where the panel
    // is placed; everything given must outlive the panel.
    MediaPanel(QWidget& window, const QSize& area, const Package& package, const Settings& settings,
               RandomSource& random);
    ~MediaPanel() override;

    QWidget& PanelDisplay() { return *panel_; }

    // Sets up the Flash host, once and only for a show with Flash items, so that
    // movies find the web engine warm. Its set-up holds the UI thread for some 50 ms:
    // the show starts it once its first frame is on screen, or its first movie does.
    void StartFlashHost();

    // Opens the extracted video, places and shows the panel and starts playing:
    // repeated for ever as the package's only item, else `onFinished` runs at its
    // end (the panel is hidden by then). False when it cannot be opened: one line
    // on stderr and the file is deleted.
    bool PlayVideo(const std::string& file, int sizeMode, std::function<void()> onFinished);
    bool VideoPlaying() const;

    // Starts the extracted movie in the panel, timed by `duration` (the item's
    // Duration as the show holds it). The plan tells the slide timer's interval and
    // the Duration the show keeps for the item from now on. Nothing when the Flash
    // host could not start or the file is no movie: the file is deleted and the
    // item left out.
    std::optional<FlashItemPlan> PlayFlash(const std::string& file, int sizeMode, int duration);
    bool FlashPlaying() const { return flashPlaying_; }
    // Stops and hides the movie and points the host at "none"; the host stays for
    // the next movie.
    void CloseAndStopFlash();

    // The watched movie stopped by itself, or the movie cannot be played whatever
    // its Duration: the item should end now.
    std::function<void()> OnFlashEnded;
    // The movie's first frame is on screen: the item's time starts.
    std::function<void()> OnFlashDrawn;

    // The show finishes: the video stops and its file is deleted, the movie closes.
    void Finish();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Places the panel or the Flash host and shows it, at once or, before the
    // window is on screen, when it comes. Without a natural size it covers the area.
    void Place(QWidget& surface, int sizeMode, const std::optional<QSize>& natural);
    void Reveal();
    void StartVideo();
    // The video player, made the first time; nothing when it cannot be.
    VideoItemPlayer* VideoPlayer();
    // The end watch's tick: a watched movie that stopped ends its item.
    void CheckFlashEnd();
    void FlashFailed(const QString& reason);

    QWidget& window_;
    QSize area_;
    const Package& package_;
    const Settings& settings_;
    RandomSource& random_;
    // Declared first, so the players (rendering into it) go before it.
    std::unique_ptr<QWidget> panel_;
    std::unique_ptr<FlashPlayer> flash_;
    std::unique_ptr<MediaPlayer> videoPlayer_;
    std::unique_ptr<VideoItemPlayer> video_;
    bool videoWanted_ = false;  // the package has videos and no player was tried yet
    bool flashWanted_ = false;  // the package has movies and no host was tried yet
    FlashItemTimer flashItem_;
    QTimer flashEndWatch_;
    QWidget* waiting_ = nullptr;  // placed, to show once the window is on screen
    bool videoWaits_ = false;     // opened, to start once the panel is on screen
    std::function<void()> videoFinished_;
    bool flashPlaying_ = false;
    bool flashFailed_ = false;  // the movie being started cannot be played
    int flashSerial_ = 0;       // counts the movies started
    std::string flashFile_;     // the extracted movie, deleted once it is closed
};

}  // namespace ss
