// The package trailer, header, string block and record tables as the player reads
// them from the end of its own file; then the chunk of every record, whose bounds
// come from the same untrusted header.
#include "fuzz_input.h"
#include "package/package_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = ss::fuzz::WriteInput(
        "package.scr", {reinterpret_cast<const char*>(data), size});
    ss::ReadTrailer(path);
    try {
        ss::ReadPackage(path, false);
        const ss::Package package = ss::ReadPackage(path, true);
        for (const ss::ItemRecord& record : package.ItemTable) ss::ItemChunk(package, record);
        for (const ss::MaskRecord& record : package.MaskTable) ss::MaskChunk(package, record);
        for (const ss::EnterSoundRecord& record : package.EnterSoundTable)
            ss::EnterSoundChunk(package, record);
        for (const ss::MelodyRecord& record : package.MelodyTable)
            ss::MelodyChunk(package, record);
    } catch (const ss::PackageError&) {
    }
    return 0;
}
