// The Flash player as the show drives it, and the plugin that makes it. The
// player runs on a web engine that costs every process linking it a lot of
// memory from the start, so it lives in a plugin that only a show with Flash
// items loads (see FlashPluginLoader).
//
// The plugin carries its own copy of everything it links, so nothing here may
// depend on one copy only: no signals, no casts by type, plain virtual calls.
#pragma once

#include <QString>
#include <QWidget>
#include <QtPlugin>

#include <functional>
#include <memory>

namespace ss {

// Plays one Flash movie at a time, filling the widget; one player is reused for
// every movie of the show.
class FlashPlayer : public QWidget {
public:
    using QWidget::QWidget;

    // Loads the movie file at `path` and lets it play; "none" (or empty) closes
    // the current movie. A file that is not a movie leaves nothing playing.
    virtual void SetMovie(const QString& path) = 0;
    virtual QString Movie() const = 0;

    virtual void Play() = 0;
    virtual void Stop() = 0;
    // A movie is loaded and was not stopped.
    virtual bool PlayerRunning() const = 0;
    // The movie still moves, whatever the player: a movie that reached its last
    // frame, or whose picture and sound stand still, has stopped (see FlashEndWatch).
    virtual bool TimelineRunning() const = 0;

    // Sound: volume 0..1, muted overrides it.
    virtual void SetVolume(double volume) = 0;
    virtual void SetMuted(bool muted) = 0;

    // The movie cannot be played (not a movie, the player refused it, no frame
    // of it came on screen in time, the web engine's process ended); the reason
    // is one line. A file that is no movie fails within SetMovie.
    std::function<void(const QString& reason)> OnMovieFailed;
    // The movie's first frame is on screen.
    std::function<void()> OnFirstFrameDrawn;
};

class FlashPlugin {
public:
    virtual ~FlashPlugin() = default;
    // Runs before the application object exists: the web engine must learn its
    // URL scheme and OpenGL sharing by then.
    virtual void PrepareProcess() = 0;
    // Empty when a player can start; otherwise one line naming what is missing.
    virtual QString Problem() const = 0;
    virtual std::unique_ptr<FlashPlayer> CreatePlayer(QWidget* parent) = 0;
};

}  // namespace ss

#define SSPLAYER_FLASH_PLUGIN_IID "org.ssplayer.FlashPlugin/2"
Q_DECLARE_INTERFACE(ss::FlashPlugin, SSPLAYER_FLASH_PLUGIN_IID)
