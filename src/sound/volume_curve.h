// How loud a volume percent plays: mpv's curve, the share's cube, which players
// without mpv follow too so that a percent sounds the same whichever plays the file.
#pragma once

#include <algorithm>

namespace ss {

inline float VolumeGain(int percent) {
    const double share = std::clamp(percent, 0, 100) / 100.0;
    return float(share * share * share);
}

}  // namespace ss
