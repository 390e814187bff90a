// What the player makes of a file by its extension: the one list of the extensions it
// knows, each with the kind of item it gives and the Qt image format that decodes it.
// Extensions match with or without their leading dot and in any letter case.
#pragma once

#include <string_view>

namespace ss {

enum class ItemKind { Picture, AnimatedGif, Video, FlashMovie };

struct MediaType {
    ItemKind Kind = ItemKind::Picture;
    // The Qt image format that reads the file, "" when Qt has no decoder for it.
    std::string_view PictureFormat;
};

// An extension not in the list is a picture without a decoder.
MediaType MediaTypeOf(std::string_view extension);

inline ItemKind ItemKindOf(std::string_view extension) { return MediaTypeOf(extension).Kind; }
inline bool IsFlashExtension(std::string_view extension) {
    return ItemKindOf(extension) == ItemKind::FlashMovie;
}

}  // namespace ss
