#include "flash/renderer_recycling.h"

namespace ss {

bool RendererRecycling::MovieClosed(int64_t bytes) {
    if (!baseline_) {
        baseline_ = bytes;
        return false;
    }
    if (bytes - *baseline_ < limit_) return false;
    baseline_.reset();  // the next process measures its own
    return true;
}

}  // namespace ss
