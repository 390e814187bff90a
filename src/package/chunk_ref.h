// Where one carried file lies in the program file and how it is stored.
#pragma once

#include <cstdint>

namespace ss {

struct ChunkRef {
    int64_t Position = 0;      // from the start of the program file
    int64_t PackedSize = 0;    // stored bytes
    int64_t UnpackedSize = 0;  // bytes of the extracted file
    bool Compressed = false;   // stored as a zlib stream
};

}  // namespace ss
