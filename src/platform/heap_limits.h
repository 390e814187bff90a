// How the C library's allocator treats the player's pictures.
#pragma once

namespace ss {

// Every frame and decoded picture of a show is a large block, allocated and freed on
// both threads item after item. Left to itself the allocator soon serves them from
// its per-thread pools, which then keep their peak size forever and add up; from
// here on blocks of a megabyte and more are mapped on their own and given back to
// the system when freed, so a long show stays at the size of what it holds.
// Smaller freed blocks stay in the pools until GiveFreeMemoryBack: a transition
// builds and drops regions of some hundred kilobytes every frame, and handing their
// pages back at once only to fault them in again cost more than a 4K frame's time.
// Called first thing, before any thread starts: it also bounds the number of pools
// to kAllocatorPools.
void TuneAllocatorForFrames();
inline constexpr int kAllocatorPools = 2;

// Gives the pages of freed small blocks back to the system, in every thread's pool.
// The allocator only gives back what is free at the very end of a pool, so the
// decoders' and the items' many small blocks, freed in another order than they came,
// would keep a long show's memory growing towards its peak in each pool.
void GiveFreeMemoryBack();

}  // namespace ss
