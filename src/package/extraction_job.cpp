#include "package/extraction_job.h"

#include <utility>

#include "package/chunk_extract.h"

namespace ss {

ExtractionJob::ExtractionJob(std::string sourcePath, std::string destPath, const ChunkRef& chunk,
                             int64_t maxBytes, const Post& post, Done done)
    : destPath_(destPath), handover_(std::make_shared<Handover>(Handover{std::move(done)})) {
    thread_ = std::jthread([source = std::move(sourcePath), dest = std::move(destPath), chunk,
                            maxBytes, post, handover = handover_](std::stop_token stop) {
        std::string failure = ExtractChunk(source, dest, chunk, maxBytes, stop);
        if (stop.stop_requested()) return;
        // A short file would only fail later, in its player.
        if (!failure.empty()) RemoveTempFile(dest);
        post([handover, failure = std::move(failure)] {
            if (handover->Cancelled) return;
            handover->HandedOver = true;
            handover->OnDone(failure);
        });
    });
}

ExtractionJob::~ExtractionJob() {
    thread_.request_stop();
    thread_.join();
    handover_->Cancelled = true;
    if (!handover_->HandedOver) RemoveTempFile(destPath_);
}

}  // namespace ss
