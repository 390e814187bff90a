// The UI invoker of the application: tasks run in the Qt event loop of the thread
// the invoker lives in (create it on the UI thread). The tasks themselves pass
// through a queue of our own under a std::mutex, and a blocking caller waits on a
// condition variable, so the hand-over is visible to ThreadSanitizer as well;
// Qt only carries the wake-up.
#pragma once

#include <QObject>
#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>

#include "transitions/ui_invoker.h"

namespace ss {

class QtUiInvoker final : public QObject, public UiInvoker {
    Q_OBJECT
public:
    explicit QtUiInvoker(QObject* parent = nullptr) : QObject(parent) {}

    void RunBlocking(const std::function<void()>& task) override;
    void Post(std::function<void()> task) override;
    void ServeUntil(const std::function<bool()>& done) override;

private:
    struct Job {
        std::function<void()> Task;
        bool Blocking = false;
        bool Done = false;
        std::exception_ptr Error;
    };

    void Enqueue(std::shared_ptr<Job> job);
    Q_INVOKABLE void RunQueued();

    std::mutex mutex_;
    std::condition_variable jobDone_;
    std::deque<std::shared_ptr<Job>> queue_;
};

}  // namespace ss
