// One change to a settings store, each as one save: what tests write before the
// program reads. The program itself changes the store through Registry::Modify.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "platform/registry.h"

namespace ss::test {

// `registry` is a handle on its file: a copy changes the same store.
inline void WriteNumber(Registry registry, std::string_view path, std::string_view name,
                        uint32_t number) {
    registry.Modify(
        [&](RegistryTree& tree) { tree.Write(path, name, RegistryValue::FromNumber(number)); });
}

inline void WriteString(Registry registry, std::string_view path, std::string_view name,
                        std::string text) {
    registry.Modify([&](RegistryTree& tree) {
        tree.Write(path, name, RegistryValue::FromString(std::move(text)));
    });
}

inline bool DeleteValue(Registry registry, std::string_view path, std::string_view name) {
    bool deleted = false;
    registry.Modify([&](RegistryTree& tree) { deleted = tree.DeleteValue(path, name); });
    return deleted;
}

inline bool DeleteKey(Registry registry, std::string_view path) {
    bool deleted = false;
    registry.Modify([&](RegistryTree& tree) { deleted = tree.DeleteKey(path); });
    return deleted;
}

}  // namespace ss::test
