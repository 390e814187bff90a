// The package tool's manifest: JSON from the user, with record fields by name.
#include "fuzz_input.h"
#include "sspack/manifest.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path =
        ss::fuzz::WriteInput("manifest.json", {reinterpret_cast<const char*>(data), size});
    try {
        ss::ReadManifest(path);
    } catch (const ss::PackContentsError&) {
    }
    return 0;
}
