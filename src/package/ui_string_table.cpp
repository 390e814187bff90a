/*
 * Splits the package text into lines, keeps the entries of the wanted section in two parallel
 * vectors and answers lookups by scanning the keys in order. A caption's line breaks become the
 * "#13" mark for the comparison, and the marks in the value found become line breaks again. One
 * process-wide table stands behind the free functions; before loading and after release they hand
 * captions back as they are.
 */
#include "package/ui_string_table.h"

#include <optional>

namespace ss {
namespace {

constexpr std::string_view kLineBreak = "\r\n";
constexpr std::string_view kLineBreakMark = "#13";

std::optional<UiStringTable> processTable;

std::string ReplaceAll(std::string text, std::string_view from, std::string_view to) {
    // The search resumes behind the inserted text, so replacements are not searched again. `from`
    // must not be empty, or the loop would not end.
    for (size_t pos = text.find(from); pos != std::string::npos;
         pos = text.find(from, pos + to.size())) {
        text.replace(pos, from.size(), to);
    }
    return text;
}

// Calls `onLine` for each line; lines end at CR LF, a lone CR or a lone LF.
template <typename OnLine>
void ForEachLine(std::string_view text, OnLine onLine) {
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            onLine(text.substr(start));
            return;
        }
        onLine(text.substr(start, end - start));
        // For a CR as the last character, compare sees one character only and the step is 1.
        start = end + (text.compare(end, 2, kLineBreak) == 0 ? 2 : 1);
    }
}

}  // namespace

UiStringTable::UiStringTable(std::string_view text, std::string_view section) {
    std::string_view currentSection;
    ForEachLine(text, [&](std::string_view line) {
        size_t equals = line.find('=');
        // A blank line has no '=' either, so it ends the current section.
        if (equals == std::string_view::npos) {
            currentSection = line;
        } else if (section.empty() || section == currentSection) {
            keys_.emplace_back(line.substr(0, equals));
            values_.emplace_back(line.substr(equals + 1));
        }
    });
}

std::string UiStringTable::Lookup(const std::string& defaultText) const {
    const std::string key = ReplaceAll(defaultText, kLineBreak, kLineBreakMark);
    for (size_t i = 0; i < keys_.size(); ++i) {
        if (keys_[i] == key) return ReplaceAll(values_[i], kLineBreakMark, kLineBreak);
    }
    return defaultText;
}

void LoadUiStringTable(std::string_view text, std::string_view section) {
    processTable.emplace(text, section);
}

std::string LookupUiString(const std::string& defaultText) {
    return processTable ? processTable->Lookup(defaultText) : defaultText;
}

void ReleaseUiStringTable() { processTable.reset(); }

}  // namespace ss
