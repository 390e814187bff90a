// What an item is, by its extension (any letter case).
#pragma once

#include <string>

namespace ss {

enum class ItemKind { Picture, FlashMovie, Video };

bool IsFlashExtension(const std::string& extension);
ItemKind ItemKindOf(const std::string& extension);

}  // namespace ss
