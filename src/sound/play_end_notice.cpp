/*
 * Posts an armed end at most once, tagged with the generation that Cancel raises.
 */
#include "sound/play_end_notice.h"

namespace ss {

void PlayEndNotice::Report(PlayEnd end) {
    if (!onEnd_) return;
    QMetaObject::invokeMethod(
        context_,
        [this, handler = std::move(onEnd_), end, generation = generation_] {
            if (generation == generation_) handler(end);
        },
        Qt::QueuedConnection);
    // A moved-from std::function has an unspecified state; clearing it makes Armed() false.
    onEnd_ = nullptr;
}

void PlayEndNotice::Cancel() {
    onEnd_ = nullptr;
    ++generation_;
}

}  // namespace ss
