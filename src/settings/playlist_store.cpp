/*
 * Stores a list of strings as consecutively numbered registry values. No count is stored: loading
 * stops at the first missing number, and saving makes that gap by deleting the value after the
 * last entry.
 */
#include "settings/playlist_store.h"

#include <algorithm>

#include "platform/warn.h"
#include "settings/user_settings.h"

namespace ss {
namespace {

std::string ItemName(size_t index) { return "item" + std::to_string(index); }

}  // namespace

std::vector<std::string> LoadPlaylist(const Registry& registry, const std::string& saverName) {
    std::vector<std::string> entries;
    try {
        const RegistryTree tree = registry.Load();
        const std::string keyPath = PlaylistKeyPath(saverName);
        // The number of entries read so far is also the next number to ask for: after item0 and
        // item1 comes item2.
        while (auto value = tree.Read(keyPath, ItemName(entries.size())))
            entries.push_back(value->Bytes);
    } catch (const RegistryError& error) {
        Warn("the playlist cannot be read: %s", error.what());
        entries.clear();
    }
    return entries;
}

std::vector<std::string> LoadPlaylistForEditing(const Registry& registry,
                                                const std::string& saverName) {
    std::vector<std::string> entries = LoadPlaylist(registry, saverName);
    // Saving the filtered list renumbers it: a, empty, b becomes item0 = a and item1 = b.
    std::erase_if(entries, [](const std::string& entry) { return entry.empty(); });
    return entries;
}

void SavePlaylist(Registry& registry, const std::string& saverName,
                  const std::vector<std::string>& entries) {
    const std::string keyPath = PlaylistKeyPath(saverName);
    try {
        registry.Modify([&](RegistryTree& tree) {
            tree.CreateKey(keyPath);
            for (size_t i = 0; i < entries.size(); ++i)
                tree.Write(keyPath, ItemName(i), RegistryValue::FromString(entries[i]));
            // For an empty list this deletes item0, so the next load finds nothing.
            tree.DeleteValue(keyPath, ItemName(entries.size()));
        });
    } catch (const RegistryError& error) {
        Warn("the playlist cannot be saved: %s", error.what());
    }
}

}  // namespace ss
