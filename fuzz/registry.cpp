// The settings file (registry.ini) as a user may have edited it: whatever parses must
// serialise to a text that parses to the same tree.
#include <cstdlib>

#include "fuzz_input.h"
#include "platform/registry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const ss::RegistryTree tree = ss::RegistryTree::Parse(text);
        if (ss::RegistryTree::Parse(tree.Serialize()) != tree) std::abort();
    } catch (const ss::RegistryError&) {
    }
    return 0;
}
