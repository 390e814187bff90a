/*
 * Sorts extensions into Flash, video or picture by comparing them with fixed lists; an empty or
 * unlisted one counts as a picture.
 */
#include "show/item_kind.h"

#include <QString>

namespace ss {
namespace {

bool IsOneOf(const std::string& extension, std::initializer_list<const char*> candidates) {
    // Candidates must be capitals with the leading dot: ".wmv" matches ".WMV", "wmv" does not.
    const QString upper = QString::fromStdString(extension).toUpper();
    for (const char* candidate : candidates)
        if (upper == QLatin1String(candidate)) return true;
    return false;
}

}  // namespace

bool IsFlashExtension(const std::string& extension) { return IsOneOf(extension, {".SWF", ".FLA"}); }

ItemKind ItemKindOf(const std::string& extension) {
    if (IsFlashExtension(extension)) return ItemKind::FlashMovie;
    if (IsOneOf(extension, {".ASF", ".WMV", ".AVI", ".MPEG", ".MPG"})) return ItemKind::Video;
    return ItemKind::Picture;
}

}  // namespace ss
