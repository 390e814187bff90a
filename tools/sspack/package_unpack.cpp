#include "sspack/package_unpack.h"

#include "package/chunk_extract.h"
#include "platform/file_io.h"

#include <cerrno>

#include <QFile>
#include <QFileInfo>

namespace ss {
namespace {

struct NamedChunk {
    std::string Name;
    ChunkRef Chunk;
};

// Any format other than 0 and 1 is named ".gif", including values above 2, so a name is produced
// for every mask.
const char* MaskExtension(uint8_t format) {
    return format == 0 ? ".bmp" : format == 1 ? ".png" : ".gif";
}

// locate is the function that finds a record's chunk in the package. The index in the name is the
// record's position in its table, so the second mask with format 1 becomes "masks-1.png".
template <class R, class Locate>
void AddRecords(std::vector<NamedChunk>& chunks, const Package& package, const char* section,
                const std::vector<R>& table, Locate locate) {
    for (size_t i = 0; i < table.size(); ++i) {
        std::string extension;
        // Masks have a format code to derive the extension from, while the other records bring the
        // extension as text, dot included.
        if constexpr (std::is_same_v<R, MaskRecord>) {
            extension = MaskExtension(table[i].MaskFormat);
        } else {
            extension = table[i].Extension;
        }
        chunks.push_back({std::string(section) + "-" + std::to_string(i) + extension,
                          locate(package, table[i])});
    }
}

std::vector<NamedChunk> ChunksOf(const Package& package) {
    const PackageHeader& h = package.Header;
    std::vector<NamedChunk> chunks;
    // The chunk argument is worked out before present is tested, so the functions that locate
    // sections also run for sections of size zero.
    const auto addSection = [&](bool present, std::string name, const ChunkRef& chunk) {
        if (present) {
            chunks.push_back({std::move(name), chunk});
        }
    };
    addSection(h.FlashOcxSize != 0, "flashOcx.ocx", FlashOcxChunk(package));
    addSection(h.PreviewImageSize != 0, "preview.bmp", PreviewChunk(package));
    addSection(h.WebBannerSize != 0, "webBanner.bmp", WebBannerChunk(package));
    // For the compressed sections the packed size decides presence. Even an empty file has a few
    // bytes once compressed, so it still counts as present.
    addSection(h.ExitBannerPackedSize != 0, "exitBanner" + h.ExitBannerExt,
               ExitBannerChunk(package));
    addSection(h.LogoPackedSize != 0, "logo" + h.LogoExt, LogoChunk(package));
    AddRecords(chunks, package, "items", package.ItemTable, ItemChunk);
    AddRecords(chunks, package, "masks", package.MaskTable, MaskChunk);
    AddRecords(chunks, package, "enterSounds", package.EnterSoundTable, EnterSoundChunk);
    addSection(h.BackgroundPackedSize != 0, "background" + h.BackgroundExt,
               BackgroundChunk(package));
    AddRecords(chunks, package, "melodies", package.MelodyTable, MelodyChunk);
    return chunks;
}

}  // namespace

std::vector<std::string> UnpackPackage(const Package& package, const std::string& folder) {
    std::vector<std::string> problems;
    for (const NamedChunk& named : ChunksOf(package)) {
        const std::string path = folder + "/" + NeutraliseExtension(named.Name);
        const ChunkRef& chunk = named.Chunk;
        if (!chunk.Compressed && chunk.UnpackedSize == 0) {
            // An empty plain file; extracting it would copy the whole source instead.
            QFile empty(QString::fromStdString(path));
            if (!empty.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
                problems.push_back(named.Name + ": cannot write " + path);
                continue;
            }
        } else {
            ExtractChunk(package.FilePath, path, chunk);
            // The player's copies are private; what the user unpacks is theirs to share.
            if (!GiveUsualPermissions(path)) {
                problems.push_back(named.Name + ": cannot set the permissions of " + path + ": " +
                                   SystemReason(errno));
                continue;
            }
        }
        const int64_t size = QFileInfo(QString::fromStdString(path)).size();
        if (size != chunk.UnpackedSize) {
            problems.push_back(named.Name + ": " + std::to_string(size) + " of " +
                               std::to_string(chunk.UnpackedSize) + " bytes");
        }
    }
    return problems;
}

}  // namespace ss
