/*
 * Replaces the program's global new and delete with malloc and free, and notes the largest request
 * made while an AllocationProbe is alive. The probe shares one flag and one maximum with all
 * threads, so only one probe can be alive at a time.
 */
#include "package/allocation_probe.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<bool> gProbing{false};
std::atomic<size_t> gLargest{0};

void* Allocate(size_t size) {
    if (gProbing.load(std::memory_order_relaxed)) {
        size_t seen = gLargest.load(std::memory_order_relaxed);
        // A failed exchange reloads seen, so the loop ends once another thread has stored a size
        // at least as large.
        while (size > seen && !gLargest.compare_exchange_weak(seen, size)) {
        }
    }
    // malloc(0) may return null, which would look like a failure, so an empty request takes one
    // byte.
    if (void* memory = std::malloc(size == 0 ? 1 : size)) {
        return memory;
    }
    throw std::bad_alloc();
}

}  // namespace

void* operator new(size_t size) { return Allocate(size); }
void* operator new[](size_t size) { return Allocate(size); }
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, size_t) noexcept { std::free(memory); }

namespace ss::test {

AllocationProbe::AllocationProbe() {
    // Cleared before probing starts, so an earlier probe's maximum is not carried over.
    gLargest = 0;
    gProbing = true;
}

AllocationProbe::~AllocationProbe() { gProbing = false; }

size_t AllocationProbe::Largest() const { return gLargest.load(); }

}  // namespace ss::test
