#include "settings/playlist_store.h"

#include "settings/user_settings.h"

namespace ss {

std::vector<std::string> ReadPlaylist(const Registry& registry, const std::string& saverName) {
    const RegistryTree tree = registry.Load();
    const std::string key = PlaylistKeyPath(saverName);
    std::vector<std::string> paths;
    for (;;) {
        const auto value = tree.Read(key, "item" + std::to_string(paths.size()));
        if (!value || value->Type != RegistryType::String) return paths;
        paths.push_back(value->Bytes);
    }
}

}  // namespace ss
