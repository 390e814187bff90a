// The process-wide state of the one transition that may run at a time. The UI
// thread and the worker each write some of these and poll the others between
// frames, so every one is atomic; only eventual visibility is needed.
#pragma once

#include <atomic>

namespace ss {

class TTransThread;

// Set when a transition starts, cleared by the worker as its last act.
inline std::atomic<bool> TransitionRunning{false};
// Stops the running transition at its next check; cleared when one starts.
inline std::atomic<bool> AbortTransition{false};
inline std::atomic<bool> SkipTransition{false};
// Set with AbortTransition when the show closes during a transition: the worker
// then leaves out its final full-frame paint. Never cleared.
inline std::atomic<bool> CloseAfterTransition{false};
// The running worker, or nullptr.
inline std::atomic<TTransThread*> CurrentTransition{nullptr};
// The step count of the current transition.
inline std::atomic<int> TransitionSteps{64};

}  // namespace ss
