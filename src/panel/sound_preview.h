// The player behind the playlist editor's Sound Preview buttons: one file at a
// time, opened by name.
#pragma once

#include <string>

namespace ss {

class SoundPreview {
public:
    virtual ~SoundPreview() = default;
    // Stops what plays and plays the file at `path`, the bytes of its name.
    virtual void Play(const std::string& path) = 0;
    virtual void Stop() = 0;
};

}  // namespace ss
