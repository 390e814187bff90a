// The UI string table carried in a package: the first byte is the length of the
// section name that follows, the rest is the table's text. Every key the table holds
// is looked up again, and an absent caption must come back unchanged.
#include "fuzz_input.h"
#include "package/ui_string_table.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ss::fuzz::InputReader input(data, size);
    const size_t sectionLength = std::min<size_t>(input.Take<uint8_t>(), input.Rest().size());
    const std::string_view section = input.Rest().substr(0, sectionLength);
    const std::string_view text = input.Rest().substr(sectionLength);

    const ss::UiStringTable table(text, section);
    for (size_t start = 0; start < text.size();) {
        const size_t end = std::min(text.find('\n', start), text.size());
        const std::string_view line = text.substr(start, end - start);
        table.Lookup(std::string(line.substr(0, line.find('='))));
        start = end + 1;
    }
    const std::string absent = "\x01 not a caption of any table \x02";
    if (text.find(absent) == std::string_view::npos && table.Lookup(absent) != absent)
        std::abort();
    return 0;
}
