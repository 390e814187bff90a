// A program file carrying named chunks for melodies and enter sounds (plain and
// compressed).
#pragma once

#include "package/package_reader.h"

#include <string>
#include <vector>

namespace ss::test {

struct SoundChunk {
    std::string bytes;
    std::string extension;
    bool compressed = false;
};

// The package's sections are all empty, so melody and enter-sound chunks both count
// from the start of the file.
Package SoundPackage(const std::string& path, const std::vector<SoundChunk>& melodies,
                     const std::vector<SoundChunk>& enterSounds);

}  // namespace ss::test
