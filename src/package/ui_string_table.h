// The package's translation of the built-in captions: entry lines "key=value"
// of one section of a text carried in the package. Every caption shown to the
// user passes through LookupUiString, which falls back to the built-in text.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ss {

class UiStringTable {
public:
    // Keeps, in order, the entries that follow a section line equal to
    // `section` (every entry when `section` is empty). Duplicate keys stay.
    UiStringTable(std::string_view text, std::string_view section);

    // The value of the first entry whose key is `defaultText` (line breaks
    // written as "#13"), or `defaultText` itself.
    std::string Lookup(const std::string& defaultText) const;

private:
    std::vector<std::string> keys_;
    std::vector<std::string> values_;
};

// The process-wide table of the mode's window; used on the user-interface thread only.
void LoadUiStringTable(std::string_view text, std::string_view section);
// `defaultText` unchanged while no table is loaded.
std::string LookupUiString(const std::string& defaultText);
void ReleaseUiStringTable();

}  // namespace ss
