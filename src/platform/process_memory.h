// How much memory another process holds.
#pragma once

#include <cstdint>
#include <optional>

namespace ss {

// The anonymous memory of process `pid` (its heaps, a web page's script and
// WebAssembly memory), in bytes; nothing when it cannot be read.
std::optional<int64_t> ProcessAnonymousBytes(int64_t pid);

}  // namespace ss
