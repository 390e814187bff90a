// The media players' files: the extracted ones are deleted when their player is done.
#pragma once

#include <cstdint>
#include <string>

namespace ss {

// The most a music track or an enter sound from the package may take in the private
// folder, which may well lie in memory: 50 minutes of CD-quality sound.
constexpr int64_t kMaxSoundFileBytes = int64_t(512) << 20;

bool FileExists(const std::string& path);
// Deleting a file that is not there is fine.
void RemoveFile(const std::string& path);

}  // namespace ss
