/*
 * Runs ExtractChunk inside a WorkerJob and deletes the destination file when extraction fails or
 * the job ends before handing over its result.
 */
#include "package/extraction_job.h"

#include <utility>

#include "package/chunk_extract.h"

namespace ss {

// destPath_ is declared before job_, so it takes its copy before the lambda's capture moves
// destPath away.
ExtractionJob::ExtractionJob(std::string sourcePath, std::string destPath, const ChunkRef& chunk,
                             int64_t maxBytes, const Post& post, Done done)
    : destPath_(destPath),
      job_(std::make_unique<WorkerJob>(
          [source = std::move(sourcePath), dest = std::move(destPath), chunk, maxBytes,
           done = std::move(done)](std::stop_token stop) -> std::function<void()> {
              std::string failure = ExtractChunk(source, dest, chunk, maxBytes, stop);
              if (stop.stop_requested()) return {};
              // A short file would only fail later, in its player.
              if (!failure.empty()) RemoveTempFile(dest);
              return [done, failure = std::move(failure)] { done(failure); };
          },
          post)) {}

ExtractionJob::~ExtractionJob() {
    // Asked first because reset() leaves job_ null; the file goes last, once the thread no longer
    // writes it.
    const bool handedOver = job_->HandedOver();
    job_.reset();
    if (!handedOver) RemoveTempFile(destPath_);
}

}  // namespace ss
