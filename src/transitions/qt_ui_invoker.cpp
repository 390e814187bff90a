/*
 * Hands tasks from other threads to the invoker's thread through a mutex-guarded queue. Enqueue
 * stores a job and then posts a wake-up; RunQueued takes jobs in order of arrival and reports
 * completion to blocked callers.
 */
#include "transitions/qt_ui_invoker.h"

#include <QCoreApplication>
#include <QThread>

#include "transitions/error_report.h"

namespace ss {

void QtUiInvoker::RunBlocking(const std::function<void()>& task) {
    // On the invoker's own thread waiting would deadlock, since that thread has to run the queue;
    // the task runs at once, ahead of queued jobs.
    if (QThread::currentThread() == thread()) return task();
    auto job = std::make_shared<Job>();
    job->Task = task;
    job->Blocking = true;
    Enqueue(job);
    std::unique_lock lock(mutex_);
    // The predicate also covers a job finished before the wait begins.
    jobDone_.wait(lock, [&] { return job->Done; });
    if (job->Error) std::rethrow_exception(job->Error);
}

void QtUiInvoker::Post(std::function<void()> task) {
    auto job = std::make_shared<Job>();
    job->Task = std::move(task);
    Enqueue(std::move(job));
}

// The loop sleeps between events, so whatever makes done() true must also bring an event to this
// thread.
void QtUiInvoker::ServeUntil(const std::function<bool()>& done) {
    while (!done()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void QtUiInvoker::Enqueue(std::shared_ptr<Job> job) {
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(job));
    }
    QMetaObject::invokeMethod(this, "RunQueued", Qt::QueuedConnection);
}

void QtUiInvoker::RunQueued() {
    for (;;) {
        std::shared_ptr<Job> job;
        {
            std::lock_guard lock(mutex_);
            // One call drains the queue, so later wake-ups may find it empty.
            if (queue_.empty()) return;
            job = std::move(queue_.front());
            queue_.pop_front();
        }
        // Exceptions must not cross the event loop: a blocked caller gets them back,
        // those of a posted task are reported here.
        std::exception_ptr error;
        try {
            // The mutex is free here, so a task may itself queue more work.
            job->Task();
        } catch (...) {
            if (job->Blocking)
                error = std::current_exception();
            else
                ReportCaughtError("task queued for the UI thread");
        }
        if (!job->Blocking) continue;
        std::lock_guard lock(mutex_);
        job->Error = error;
        job->Done = true;
        // Callers share one condition variable, so all wake and each checks its own job.
        jobDone_.notify_all();
    }
}

}  // namespace ss
