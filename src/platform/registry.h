// A small stand-in for the current user's registry: keys named by backslash
// paths, holding typed values (32-bit numbers and strings; binary values, which
// only a hand-edited file holds, are kept so readers can reject them as a value
// of the wrong type).
// The whole store is one human-readable text file under the user's config
// folder. Reads never create anything; every change is one atomic, locked
// read-modify-write of the file, so concurrent writers keep each other's keys.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace ss {

// The store cannot be read or written (damaged file, I/O failure).
class RegistryError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class RegistryType { Number, String, Binary };

struct RegistryValue {
    RegistryType Type = RegistryType::Number;
    uint32_t Number = 0;
    std::string Bytes;  // the text of a String, the raw bytes of a Binary

    static RegistryValue FromNumber(uint32_t number) { return {RegistryType::Number, number, {}}; }
    static RegistryValue FromString(std::string text) {
        return {RegistryType::String, 0, std::move(text)};
    }
    static RegistryValue FromBinary(std::string bytes) {
        return {RegistryType::Binary, 0, std::move(bytes)};
    }
    bool operator==(const RegistryValue&) const = default;
};

// The parsed content of the store. Key paths and value names compare without
// regard to ASCII letter case and keep the spelling they were created with.
// Leading, trailing and doubled backslashes in a path are ignored, so
// "\Software\X\" and "Software\X" name the same key.
class RegistryTree {
public:
    // True for a key that was created or holds values, and for every key on
    // the path to one (creating "A\B" creates "A").
    bool KeyExists(std::string_view path) const;
    std::optional<RegistryValue> Read(std::string_view path, std::string_view name) const;

    void CreateKey(std::string_view path);
    // Creates the key when missing; a value of the same name is replaced in place.
    void Write(std::string_view path, std::string_view name, RegistryValue value);
    bool DeleteValue(std::string_view path, std::string_view name);
    // Removes the key with all its values and subkeys.
    bool DeleteKey(std::string_view path);

    // Text form; Parse(Serialize()) gives an equal tree.
    std::string Serialize() const;
    // Throws RegistryError naming the line for anything it does not understand.
    static RegistryTree Parse(std::string_view text);

    bool operator==(const RegistryTree&) const = default;

private:
    struct Key {
        std::string Path;  // as first written, normalised separators
        std::vector<std::pair<std::string, RegistryValue>> Values;
        // Folded name to its place in values, so a key of many values (a long
        // playlist) is read and written in time linear in its size.
        std::unordered_map<std::string, size_t> Places;
        bool operator==(const Key& other) const {
            return Path == other.Path && Values == other.Values;
        }
    };
    Key& KeyFor(std::string_view path);

    std::map<std::string, Key> keys_;  // by folded path
};

class Registry {
public:
    // The store of the current user: registry.ini in ConfigFolder().
    static Registry CurrentUser();
    // $SSPLAYER_CONFIG_DIR, else $XDG_CONFIG_HOME/ssplayer, else ~/.config/ssplayer
    // (the password database's home folder when $HOME is unset).
    static std::filesystem::path ConfigFolder();

    explicit Registry(std::filesystem::path file);

    const std::filesystem::path& File() const { return file_; }

    // The current content; a missing file is an empty store.
    RegistryTree Load() const;

    bool KeyExists(std::string_view path) const { return Load().KeyExists(path); }
    std::optional<RegistryValue> Read(std::string_view path, std::string_view name) const {
        return Load().Read(path, name);
    }

    // Applies changes as one save: under the lock, the file is read again,
    // changed and replaced atomically.
    void Modify(const std::function<void(RegistryTree&)>& change);

private:
    std::filesystem::path file_;
};

}  // namespace ss
