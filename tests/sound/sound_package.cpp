/*
 * Lays chunks end to end in one file and returns a Package whose two tables say where each one
 * lies. Both Append calls grow the same string, so the enter sounds' offsets carry on from the
 * melodies' last byte.
 */
#include "sound/sound_package.h"

#include "package/chunk_extract.h"

#include <zlib.h>
#include <QFile>

namespace ss::test {

namespace {

std::string Deflate(const std::string& bytes) {
    // zlib needs room for the worst case up front. The call then overwrites `size` with the length
    // really used, to which the string is cut.
    uLongf size = compressBound(bytes.size());
    std::string packed(size, '\0');
    compress(reinterpret_cast<Bytef*>(packed.data()), &size,
             reinterpret_cast<const Bytef*>(bytes.data()), bytes.size());
    packed.resize(size);
    return packed;
}

template <class Record>
std::vector<Record> Append(std::string& file, const std::vector<SoundChunk>& chunks) {
    std::vector<Record> records;
    for (const SoundChunk& chunk : chunks) {
        const std::string stored = chunk.compressed ? Deflate(chunk.bytes) : chunk.bytes;
        Record record;
        // Taken before the bytes are added below, so it is where this chunk starts.
        record.ChunkOffset = int32_t(file.size());
        record.UnpackedSize = int32_t(chunk.bytes.size());
        // Zero tells a plain chunk from a compressed one; UnpackedSize is the plain length in both
        // cases.
        record.PackedSize = chunk.compressed ? int32_t(stored.size()) : 0;
        record.Extension = chunk.extension;
        records.push_back(record);
        file += stored;
    }
    return records;
}

}  // namespace

Package SoundPackage(const std::string& path, const std::vector<SoundChunk>& melodies,
                     const std::vector<SoundChunk>& enterSounds) {
    std::string file;
    Package package;
    package.MelodyTable = Append<MelodyRecord>(file, melodies);
    package.EnterSoundTable = Append<EnterSoundRecord>(file, enterSounds);
    QFile out(QString::fromStdString(path));
    out.open(QIODevice::WriteOnly);
    out.write(file.data(), qint64(file.size()));
    package.FilePath = path;
    package.FileSize = int64_t(file.size());
    return package;
}

}  // namespace ss::test
