// One chunk extracted on a thread of its own, so that a large one (a video of
// gigabytes, or a stream that inflates slowly) never keeps the UI thread waiting.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "package/chunk_ref.h"
#include "package/worker_job.h"

namespace ss {

class ExtractionJob {
public:
    // Queues a task for the thread that owns the job (its UI thread).
    using Post = WorkerJob::Post;
    // Gets "" when the file is complete, else the reason it could not be made (the
    // file is then gone).
    using Done = std::function<void(const std::string& failure)>;

    // Starts extracting `chunk` of `sourcePath` to `destPath` at once, bounded by
    // `maxBytes` as ExtractChunk is; `done` then runs through `post`, unless the job
    // is gone by the time it would. The file is the caller's from then on.
    ExtractionJob(std::string sourcePath, std::string destPath, const ChunkRef& chunk,
                  int64_t maxBytes, const Post& post, Done done);
    // Stops the copy before its next block and waits for the thread; the file goes
    // too, unless `done` has already had it. On the owning thread only.
    ~ExtractionJob();
    ExtractionJob(const ExtractionJob&) = delete;
    ExtractionJob& operator=(const ExtractionJob&) = delete;

private:
    std::string destPath_;
    std::unique_ptr<WorkerJob> job_;
};

}  // namespace ss
