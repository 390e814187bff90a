// How the transition worker reaches the thread that owns the drawing surface.
#pragma once

#include <functional>

namespace ss {

class UiInvoker {
public:
    virtual ~UiInvoker() = default;
    // Runs task on the UI thread and returns once it has run. An exception the
    // task throws is rethrown here, on the caller's thread.
    virtual void RunBlocking(const std::function<void()>& task) = 0;
    // Queues task to run on the UI thread later.
    virtual void Post(std::function<void()> task) = 0;
    // Called on the UI thread: serves queued work until done() holds.
    virtual void ServeUntil(const std::function<bool()>& done) = 0;
};

}  // namespace ss
