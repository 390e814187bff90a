// The state of one transition owner that the UI thread and its worker share. Each
// side writes some of these and polls the others between frames, so every one is
// atomic; only eventual visibility is needed.
#pragma once

#include <atomic>

namespace ss {

struct TransitionFlags {
    // Set when a transition starts, cleared by the worker as its last act.
    std::atomic<bool> Running{false};
    // Stops the running transition at its next check; cleared when one starts.
    std::atomic<bool> Abort{false};
    std::atomic<bool> Skip{false};
    // Set with Abort when the show closes during a transition: the worker then
    // leaves out its final full-frame paint. Never cleared.
    std::atomic<bool> CloseAfter{false};
};

}  // namespace ss
