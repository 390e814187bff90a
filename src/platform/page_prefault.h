// Fresh memory costs a fault into the kernel at the first write of each page. The
// window's backing store is fresh shared memory when the first frame is decoded into
// it: at 1920x1080 its faults took 6 ms of the decode, in which the frame waited.
#pragma once

#include <cstddef>
#include <future>

namespace ss {

// Maps the pages under [start, start + bytes) writable on a worker, leaving their
// contents as they are; ready at once where the kernel cannot do that. The memory
// must stay mapped until the future is ready (its destructor waits).
std::future<void> PrefaultPages(const void* start, size_t bytes);

}  // namespace ss
