// How the C library's allocator treats the player's pictures.
#pragma once

namespace ss {

// Every frame and decoded picture of a show is a large block, allocated and freed on
// both threads item after item. Left to itself the allocator soon serves them from
// its per-thread pools, which then keep their peak size forever and add up; from
// here on blocks of a quarter megabyte and more are mapped on their own and given
// back to the system when freed, so a long show stays at the size of what it holds.
void ReturnLargeBlocksToTheSystem();

}  // namespace ss
