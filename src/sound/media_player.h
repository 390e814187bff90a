// The one media interface behind the music, item-sound and video players: a file
// opened by name, played with an end notification that tells a finished play from
// one that was replaced, stopped or broken.
#pragma once

#include <QtGui/qwindowdefs.h>
#include <QSize>

#include <functional>
#include <string>

namespace ss {

enum class MediaKind { Sound, Video };

enum class PlayEnd {
    Successful,  // the file played to its end
    Superseded,  // another file was opened while it played
    Aborted,     // stopped or closed while it played
    Failed,      // it could not be opened or broke while playing
};

class MediaPlayer {
public:
    // Called once per play, on the user-interface thread, never from inside a call
    // on the player.
    using EndHandler = std::function<void(PlayEnd)>;

    virtual ~MediaPlayer() = default;

    // Loads the file paused, replacing the open one (a pending end of that one is
    // reported as Superseded). False when the file cannot be played.
    virtual bool Open(const std::string& path) = 0;
    // The last file given to Open; kept after Close, as the file to delete.
    virtual const std::string& FileName() const = 0;

    // Plays from the current position (from the start once the end was reached);
    // onEnd, when set, hears how this play ended. After a failed Open it hears Failed.
    virtual void Play(EndHandler onEnd) = 0;
    // The current play ends without telling anyone, and an end already on its way to
    // the handler is dropped.
    virtual void CancelEndNotification() = 0;
    // Pauses; a pending end is reported as Aborted.
    virtual void Stop() = 0;
    // Unloads the file; a pending end is reported as Aborted.
    virtual void Close() = 0;
    virtual void Rewind() = 0;

    virtual void SetVolume(int percent) = 0;
    virtual void SetMuted(bool muted) = 0;

    // Video only: the native window the picture fills (0: none, the picture is not
    // drawn). May change while a file is open: the file is opened anew in the new
    // window, at its start, and waits for Play.
    virtual void ShowIn(WId window) = 0;
    // Video only: the picture fills its window whatever their shapes (true), or keeps
    // its own shape with bands beside it (false, the default).
    virtual void SetStretched(bool stretched) = 0;
    // The video's own size once Open succeeded; empty for sound and before.
    virtual QSize NaturalSize() const = 0;

    // Called on the user-interface thread when the sound of a play first comes out of
    // the audio output (for timing and logs); a player that cannot tell never calls it.
    virtual void SetSoundStartedHandler(std::function<void()> /*onStarted*/) {}
};

}  // namespace ss
