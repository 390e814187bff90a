// The user's own playlist, stored under the saver's "PlayList" key as the string
// values item0, item1, ... in play order.
#pragma once

#include <string>
#include <vector>

#include "platform/registry.h"

namespace ss {

// The paths in play order, up to the first index whose value is missing (or is not
// a string); empty values stay as empty entries. No key: an empty list. Throws
// RegistryError when the store cannot be read.
std::vector<std::string> ReadPlaylist(const Registry& registry, const std::string& saverName);

}  // namespace ss
