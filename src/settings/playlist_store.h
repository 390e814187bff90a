// The user's own playlist: string values "item0", "item1", ... in the saver's
// "PlayList" subkey, each the full path of one audio file, in play order. The
// list ends at the first missing number.
#pragma once

#include <string>
#include <vector>

#include "platform/registry.h"

namespace ss {

// Every entry up to the first gap, empty ones included (playback treats an
// empty path as a missing file). A store that cannot be read gives an empty
// list, reported on stderr.
std::vector<std::string> LoadPlaylist(const Registry& registry, const std::string& saverName);

// The entries the editor shows: the stored ones without the empty ones.
std::vector<std::string> LoadPlaylistForEditing(const Registry& registry,
                                                const std::string& saverName);

// Writes item0..item<n-1> and deletes item<n>, as one save. Higher numbers left
// from a longer list stay, unread behind the gap. A store that cannot be written
// is left as it was, reported on stderr.
void SavePlaylist(Registry& registry, const std::string& saverName,
                  const std::vector<std::string>& entries);

}  // namespace ss
