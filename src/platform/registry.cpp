/*
 * Keeps a tree of typed settings in memory and stores it as one text file, with bracketed key
 * paths followed by quoted names and their values. Lookups fold ASCII case and normalise
 * backslashes first, so keys_ is ordered by a canonical path while each Key holds the spelling it
 * was created with. The encoding and decoding helpers come in pairs that must change together,
 * because Parse reads back what Serialize wrote. Modify takes the lock, loads the file, runs the
 * callback and writes the result. A Registry holds just the file path, so each Load goes back to
 * the disk.
 */
#include "platform/registry.h"

#include <pwd.h>
#include <unistd.h>
#include <QByteArray>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/atomic_file.h"

namespace ss {
namespace {

constexpr char kFileName[] = "registry.ini";
// 16 * 1,048,576 = 16,777,216 bytes; Load refuses a larger file before reading it into memory.
constexpr std::uintmax_t kMaxFileSize = 16u << 20;
constexpr char kHexDigits[] = "0123456789abcdef";
// How long a save waits for another writer before it gives up: saves take
// milliseconds, so a longer hold is a stuck or hostile process.
constexpr std::chrono::seconds kLockPatience{3};

// Changes A to Z alone, whatever the locale, so the bytes of UTF-8 letters pass through and É and
// é stay different names.
std::string Fold(std::string_view text) {
    std::string folded(text);
    for (char& c : folded) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return folded;
}

// Copies the non-empty pieces between backslashes and joins them with single ones: "\Software\\X\"
// gives "Software\X", and a path of backslashes alone gives the empty root path.
std::string NormalisePath(std::string_view path) {
    std::string normal;
    size_t start = 0;
    while (start <= path.size()) {
        // min turns npos into the path's end; otherwise end + 1 would wrap to 0 and the loop would
        // start over.
        size_t end = std::min(path.find('\\', start), path.size());
        if (end > start) {
            if (!normal.empty()) normal += '\\';
            normal.append(path.substr(start, end - start));
        }
        start = end + 1;
    }
    return normal;
}

// Takes an unsigned char so that bytes from 0x80 up, as in UTF-8 text, are not negative numbers
// that would pass for controls.
bool IsControl(unsigned char c) { return c < 0x20 || c == 0x7F; }

void AppendHexByte(std::string& out, unsigned char c) {
    out += kHexDigits[c >> 4];
    out += kHexDigits[c & 15];
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Two hex digits at text[pos]; -1 when there are none.
int HexByteAt(std::string_view text, size_t pos) {
    if (pos + 2 > text.size()) return -1;
    int high = HexValue(text[pos]);
    int low = HexValue(text[pos + 1]);
    return high < 0 || low < 0 ? -1 : high * 16 + low;
}

// Key paths are written bare inside brackets, so only characters that would
// break the line (and the escape character itself) are encoded, as %HH.
std::string EncodeKeyPath(std::string_view path) {
    std::string out;
    for (unsigned char c : path) {
        // The escape character has to be escaped too: a path holding "%41" is written "%2541", or
        // it would come back as "A".
        if (IsControl(c) || c == '%') {
            out += '%';
            AppendHexByte(out, c);
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

std::optional<std::string> DecodeKeyPath(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        int byte = HexByteAt(text, i + 1);
        if (byte < 0) return std::nullopt;
        out += static_cast<char>(byte);
        // Skips the two digits, and the loop's own ++i then moves on: for "%0a" at 0, i becomes 2
        // and the next turn starts at 3.
        i += 2;
    }
    return out;
}

std::string Quote(std::string_view text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        if (c == '\\' || c == '"') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (IsControl(c)) {
            // Writes exactly two digits, as Unquote reads exactly two, so a digit that follows
            // stays text: a newline and "1" become \x0a1.
            out += "\\x";
            AppendHexByte(out, c);
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + '"';
}

// Reads a quoted string starting at text[pos] (the opening quote); on success
// pos is left after the closing quote.
std::optional<std::string> Unquote(std::string_view text, size_t& pos) {
    if (pos >= text.size() || text[pos] != '"') return std::nullopt;
    std::string out;
    for (size_t i = pos + 1; i < text.size(); ++i) {
        char c = text[i];
        if (c == '"') {
            pos = i + 1;
            return out;
        }
        if (c != '\\') {
            out += c;
            continue;
        }
        if (i + 1 >= text.size()) return std::nullopt;
        char escaped = text[++i];
        if (escaped == '\\' || escaped == '"') {
            out += escaped;
        } else if (escaped == 'x') {
            int byte = HexByteAt(text, i + 1);
            if (byte < 0) return std::nullopt;
            out += static_cast<char>(byte);
            i += 2;
        } else {
            // An unknown escape such as \n is refused, not kept as plain text.
            return std::nullopt;
        }
    }
    // The text ended before a closing quote; pos has not been moved.
    return std::nullopt;
}

std::string FormatValue(const RegistryValue& value) {
    switch (value.Type) {
        case RegistryType::Number: {
            // The longest result is 6 characters of prefix, 8 digits and the terminator, 15 in
            // all.
            char digits[16];
            std::snprintf(digits, sizeof digits, "dword:%08x", static_cast<unsigned>(value.Number));
            return digits;
        }
        case RegistryType::String:
            return Quote(value.Bytes);
        case RegistryType::Binary: {
            std::string out = "hex:";
            for (size_t i = 0; i < value.Bytes.size(); ++i) {
                if (i > 0) out += ',';
                AppendHexByte(out, static_cast<unsigned char>(value.Bytes[i]));
            }
            return out;
        }
    }
    return {};
}

// The prefix picks the type. A string starts with a quote, so one whose text is "dword:1" cannot
// be taken for a number.
std::optional<RegistryValue> ParseValue(std::string_view text) {
    if (text.starts_with("dword:")) {
        std::string_view digits = text.substr(6);
        // Eight hex digits are the most that fit in 32 bits, so the sum below cannot overflow.
        // Fewer are accepted: "dword:1F" gives 1 * 16 + 15 = 31.
        if (digits.empty() || digits.size() > 8) return std::nullopt;
        uint32_t number = 0;
        for (char c : digits) {
            int digit = HexValue(c);
            if (digit < 0) return std::nullopt;
            number = number * 16 + static_cast<uint32_t>(digit);
        }
        return RegistryValue::FromNumber(number);
    }
    if (text.starts_with("hex:")) {
        std::string_view list = text.substr(4);
        std::string bytes;
        // Each step takes two digits and a comma. In "0a,ff" (size 5) the byte at 0 needs the
        // comma at 2, and the one at 3 ends the list because 3 + 2 = 5. A trailing comma is
        // refused; an empty list gives an empty Binary.
        for (size_t pos = 0; pos < list.size(); pos += 3) {
            int byte = HexByteAt(list, pos);
            if (byte < 0) return std::nullopt;
            bool separatorOk =
                pos + 2 == list.size() || (list[pos + 2] == ',' && pos + 3 < list.size());
            if (!separatorOk) return std::nullopt;
            bytes += static_cast<char>(byte);
        }
        return RegistryValue::FromBinary(std::move(bytes));
    }
    size_t pos = 0;
    std::optional<std::string> textValue = Unquote(text, pos);
    // Anything after the closing quote makes the whole value unreadable.
    if (!textValue || pos != text.size()) return std::nullopt;
    return RegistryValue::FromString(std::move(*textValue));
}

std::string_view Trim(std::string_view line) {
    // The '\r' lets a file with CRLF line ends parse like one with LF.
    constexpr std::string_view kBlank = " \t\r";
    size_t first = line.find_first_not_of(kBlank);
    if (first == std::string_view::npos) return {};
    size_t last = line.find_last_not_of(kBlank);
    return line.substr(first, last - first + 1);
}

void CreatePrivateFolder(const std::filesystem::path& folder) {
    std::error_code error;
    // True only when the folder was newly made, so the permissions of an existing one are left as
    // they are. A failure of either call ends in the throw below.
    if (std::filesystem::create_directories(folder, error)) {
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all, error);
    }
    if (error) throw RegistryError("cannot create " + folder.string() + ": " + error.message());
}

}  // namespace

bool RegistryTree::KeyExists(std::string_view path) const {
    std::string folded = Fold(NormalisePath(path));
    // The empty path is the root, which exists even in an empty tree.
    if (folded.empty() || keys_.contains(folded)) return true;
    std::string prefix = folded + '\\';
    // A parent may have no entry of its own, so look for the first path below it. The search
    // starts at the prefix because siblings can sort in between: "a!b" comes after "a" but before
    // "a\b".
    auto next = keys_.lower_bound(prefix);
    return next != keys_.end() && next->first.starts_with(prefix);
}

std::optional<RegistryValue> RegistryTree::Read(std::string_view path,
                                                std::string_view name) const {
    auto key = keys_.find(Fold(NormalisePath(path)));
    if (key == keys_.end()) return std::nullopt;
    const auto place = key->second.Places.find(Fold(name));
    if (place == key->second.Places.end()) return std::nullopt;
    // Places gives an index into Values, so the two must change together.
    return key->second.Values[place->second].second;
}

RegistryTree::Key& RegistryTree::KeyFor(std::string_view path) {
    std::string normal = NormalisePath(path);
    // An existing key keeps its first spelling; Path is filled in only for a new entry. Parents
    // get no entry, as KeyExists finds them by prefix.
    auto [key, created] = keys_.try_emplace(Fold(normal));
    if (created) key->second.Path = std::move(normal);
    return key->second;
}

void RegistryTree::CreateKey(std::string_view path) { KeyFor(path); }

void RegistryTree::Write(std::string_view path, std::string_view name, RegistryValue value) {
    Key& key = KeyFor(path);
    // The size before appending is the index the new value will get. A replaced value keeps its
    // position and the spelling of its name.
    const auto [place, added] = key.Places.try_emplace(Fold(name), key.Values.size());
    if (added) {
        key.Values.emplace_back(std::string(name), std::move(value));
    } else {
        key.Values[place->second].second = std::move(value);
    }
}

bool RegistryTree::DeleteValue(std::string_view path, std::string_view name) {
    auto key = keys_.find(Fold(NormalisePath(path)));
    if (key == keys_.end()) return false;
    Key& found = key->second;
    const auto place = found.Places.find(Fold(name));
    if (place == found.Places.end()) return false;
    // Copied first, because erasing the entry makes place invalid.
    const size_t removed = place->second;
    found.Places.erase(place);
    found.Values.erase(found.Values.begin() + static_cast<std::ptrdiff_t>(removed));
    // Later values have moved down by one: with a, b, c at 0, 1, 2, deleting b turns c's index
    // from 2 into 1. The key stays even when its last value goes.
    for (auto& [folded, index] : found.Places)
        if (index > removed) --index;
    return true;
}

bool RegistryTree::DeleteKey(std::string_view path) {
    std::string folded = Fold(NormalisePath(path));
    if (folded.empty()) return false;  // the root itself stays
    std::string prefix = folded + '\\';
    // The prefix ends in a backslash, so deleting "a" takes "a\b" with it but not "ab".
    return std::erase_if(keys_, [&](const auto& entry) {
               return entry.first == folded || entry.first.starts_with(prefix);
           }) > 0;
}

std::string RegistryTree::Serialize() const {
    std::string out = "; ssplayer settings of the current user\n";
    // Keys come out in order of folded path and values in the order they were added, so equal
    // trees give the same text.
    for (const auto& [folded, key] : keys_) {
        out += "\n[" + EncodeKeyPath(key.Path) + "]\n";
        for (const auto& [name, value] : key.Values) {
            out += Quote(name) + '=' + FormatValue(value) + '\n';
        }
    }
    return out;
}

RegistryTree RegistryTree::Parse(std::string_view text) {
    RegistryTree tree;
    std::optional<std::string> section;
    int lineNumber = 0;
    size_t start = 0;
    while (start < text.size()) {
        // The last line may lack a newline. start moves on before the checks, so every continue
        // below goes to the next line.
        size_t end = std::min(text.find('\n', start), text.size());
        std::string_view line = Trim(text.substr(start, end - start));
        start = end + 1;
        ++lineNumber;
        auto damaged = [&](const char* why) {
            return RegistryError("line " + std::to_string(lineNumber) + ": " + why);
        };
        if (line.empty() || line.front() == ';') continue;
        if (line.front() == '[') {
            if (line.back() != ']') throw damaged("unterminated key path");
            // Only the outer brackets are cut off, so a ']' inside the path needs no escape.
            section = DecodeKeyPath(line.substr(1, line.size() - 2));
            if (!section) throw damaged("bad escape in key path");
            // Creating the key here keeps one that has no values.
            tree.CreateKey(*section);
            continue;
        }
        if (!section) throw damaged("value outside a key");
        size_t pos = 0;
        std::optional<std::string> name = Unquote(line, pos);
        if (!name || pos >= line.size() || line[pos] != '=')
            throw damaged("expected \"Name\"=value");
        std::optional<RegistryValue> value = ParseValue(line.substr(pos + 1));
        if (!value) throw damaged("unreadable value");
        // When a name is repeated in a key, the last value wins in the first one's place.
        tree.Write(*section, *name, std::move(*value));
    }
    return tree;
}

Registry Registry::CurrentUser() { return Registry(ConfigFolder() / kFileName); }

std::filesystem::path Registry::ConfigFolder() {
    auto variable = [](const char* name) { return qgetenv(name).toStdString(); };
    // qgetenv gives an empty result for an unset variable, so set-but-empty counts as unset here.
    if (std::string own = variable("SSPLAYER_CONFIG_DIR"); !own.empty()) return own;
    // A relative XDG_CONFIG_HOME is invalid and must be ignored.
    if (std::filesystem::path xdg = variable("XDG_CONFIG_HOME"); xdg.is_absolute()) {
        return xdg / "ssplayer";
    }
    std::filesystem::path home = variable("HOME");
    if (home.empty()) {
        const passwd* user = ::getpwuid(::getuid());
        if (user && user->pw_dir) home = user->pw_dir;
    }
    return home / ".config" / "ssplayer";
}

// Just remembers the path; no file is touched until Load or Modify.
Registry::Registry(std::filesystem::path file) : file_(std::move(file)) {}

RegistryTree Registry::Load() const {
    std::error_code error;
    std::filesystem::file_status status = std::filesystem::status(file_, error);
    if (status.type() == std::filesystem::file_type::not_found) return {};
    // This also catches folders, devices and a path whose status could not be read; only a file
    // known to be missing counts as empty.
    if (status.type() != std::filesystem::file_type::regular) {
        throw RegistryError(file_.string() + ": not a readable file");
    }
    // On failure file_size returns the largest value, so !error keeps that from being reported as
    // too large; the check after reading reports it instead.
    if (std::filesystem::file_size(file_, error) > kMaxFileSize && !error) {
        throw RegistryError(file_.string() + ": too large for a settings file");
    }
    std::ifstream in(file_, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    if (!in || error) throw RegistryError("cannot read " + file_.string());
    try {
        return RegistryTree::Parse(content.str());
    } catch (const RegistryError& damaged) {
        throw RegistryError(file_.string() + ", " + damaged.what());
    }
}

void Registry::Modify(const std::function<void(RegistryTree&)>& change) {
    std::filesystem::path folder = file_.parent_path();
    CreatePrivateFolder(folder);

    std::filesystem::path lockPath = file_;
    // += appends to the file name where / would add a component, so registry.ini gives
    // registry.ini.lock beside it.
    lockPath += ".lock";
    try {
        const FileLock lock(lockPath, kLockPatience);
        // Read again under the lock: another process may have saved since we last looked.
        RegistryTree tree = Load();
        // If the callback throws, ReplaceFile is not reached and nothing is saved. A RegistryError
        // from here or from Load passes the catch below, as it is not a system_error.
        change(tree);
        RemoveAbandonedTemporaries(file_);
        ReplaceFile(file_, tree.Serialize());
    } catch (const std::system_error& error) {
        throw RegistryError(error.what());
    }
}

}  // namespace ss
