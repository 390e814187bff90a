// Copies one chunk of the program file into a file of its own, and names the private
// folder where those files live.
#pragma once

#include "package/chunk_ref.h"
#include "package/temp_folder.h"

#include <cstdint>
#include <string>

namespace ss {

// Copies PackedSize stored bytes at Position to DestPath, inflating them as a zlib
// stream when Compressed. The destination is created or truncated first; the copy
// stops at UnpackedSize bytes, at the end of the stream or at the first failure, and
// every error is swallowed: a failed extraction shows as an empty or shorter file.
// Plain chunks with UnpackedSize 0 copy the whole source from Position.
// Memory stays bounded by two fixed blocks whatever the sizes claim.
// Returns why the destination could not be created or written (a full or read-only
// disk), else "" — also when the package's data fell short.
std::string ExtractChunk(const std::string& SourcePath, const std::string& DestPath,
                         bool Compressed, int64_t Position, int64_t PackedSize,
                         int64_t UnpackedSize);
std::string ExtractChunk(const std::string& SourcePath, const std::string& DestPath,
                         const ChunkRef& chunk);

}  // namespace ss
