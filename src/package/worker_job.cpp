#include "package/worker_job.h"

#include <utility>

namespace ss {

WorkerJob::WorkerJob(Work work, const Post& post) {
    thread_ = std::jthread([work = std::move(work), post, handover = handover_](std::stop_token stop) {
        std::function<void()> task = work(stop);
        if (stop.stop_requested() || !task) return;
        post([handover, task = std::move(task)] {
            if (handover->Cancelled) return;
            handover->HandedOver = true;
            task();
        });
    });
}

WorkerJob::~WorkerJob() {
    thread_.request_stop();
    thread_.join();
    handover_->Cancelled = true;
}

}  // namespace ss
