// Work on a thread of its own whose result comes back through its owner's queue, and
// that the owner can call off at any time without waiting for more than a step of it.
#pragma once

#include <functional>
#include <memory>
#include <stop_token>
#include <thread>

namespace ss {

class WorkerJob {
public:
    // Queues a task for the thread that owns the job (its UI thread).
    using Post = std::function<void(std::function<void()>)>;
    // Runs on the job's thread and returns what the owning thread is to do with the
    // result; a stop requested through the token ends it early, its task unused.
    using Work = std::function<std::function<void()>(std::stop_token)>;

    // Starts `work` at once; its task then runs through `post`, unless the job is gone
    // by the time it would.
    WorkerJob(Work work, const Post& post);
    // Asks the work to stop and waits for the thread; a task not yet run never runs.
    // On the owning thread only.
    ~WorkerJob();
    WorkerJob(const WorkerJob&) = delete;
    WorkerJob& operator=(const WorkerJob&) = delete;

    // Whether the work's task has run. On the owning thread only.
    bool HandedOver() const { return handover_->HandedOver; }

private:
    // Touched on the owning thread alone: by the posted task and by the destructor.
    struct Handover {
        bool Cancelled = false;
        bool HandedOver = false;
    };

    std::shared_ptr<Handover> handover_ = std::make_shared<Handover>();
    std::jthread thread_;
};

}  // namespace ss
