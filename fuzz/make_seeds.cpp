// Writes the seed corpora of the fuzz targets, each input made by the project's own
// writers: the test packages, the package tool's writer and JSON listing, the
// registry's serialiser, the tests' SWF and GIF writers and Qt's image writers.
// Usage: fuzz_make_seeds CORPUS_FOLDER (one subfolder per target; its seed-* files are
// replaced, other inputs kept).
#include <QBuffer>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <cstdint>
#include <iostream>
#include <string>
#include <vector>

#include "flash/swf_writer.h"
#include "package/package_codec.h"
#include "package/package_reader.h"
#include "package/raw_package.h"
#include "platform/registry.h"
#include "sspack/manifest.h"
#include "sspack/package_listing.h"
#include "sspack/package_writer.h"
#include "support/bmp32.h"
#include "support/gif_writer.h"

namespace {

using Seeds = std::vector<std::pair<std::string, std::string>>;

std::string Bytes(const std::vector<uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }
std::string Bytes(const QByteArray& bytes) { return bytes.toStdString(); }

template <class T>
std::string Le(T value) {
    // Copies the value as it lies in memory, the way InputReader::Take reads it back. The width
    // follows T, so a field of eight bytes needs an int64_t argument.
    return std::string(reinterpret_cast<const char*>(&value), sizeof value);
}

std::string FileBytes(const std::string& path) { return ss::test::ReadFile(path); }

// A package of every record kind from the package tool's writer, next to the raw one.
std::string WrittenPackage(const QTemporaryDir& scratch) {
    ss::PackageContents contents;
    contents.Strings.Strings[0] = "Seed saver";
    contents.Logo = ss::PackFile{"", "logo bytes"};
    ss::PackRecord<ss::ItemRecord> item;
    item.Record.Extension = ".gif";
    item.File.Bytes = "GIF89a item";
    item.Compress = true;
    // The same compressed item twice, so the package holds two records with identical content.
    contents.Items = {item, item};
    contents.Masks = {{{}, {"", "BM mask"}, false}};
    contents.Melodies = {{{}, {"", "melody"}, true}};
    contents.Melodies.front().Record.Extension = ".mid";
    const std::string path = scratch.filePath("written.scr").toStdString();
    ss::WritePackage(contents, path);
    return FileBytes(path);
}

Seeds PackageSeeds(const QTemporaryDir& scratch) {
    // The second package follows other bytes, so it does not begin at offset 0. The literal is
    // split after \x7f because the E is a hex digit too and would be taken into the escape.
    return {{"standard", ss::test::MakeStandardPackage().Raw.Bytes()},
            {"after-player", ss::test::MakeStandardPackage("\x7f" "ELF player").Raw.Bytes()},
            {"written", WrittenPackage(scratch)}};
}

// Chunk reference fields in front of the program file, as the target reads them.
std::string ChunkInput(bool compressed, int64_t position, int64_t packed, int64_t unpacked,
                       const std::string& file) {
    // One byte and three of eight make the 25 bytes of the reference. The target takes them in
    // this order, so a change to either side must be made to both.
    return std::string(1, char(compressed)) + Le(position) + Le(packed) + Le(unpacked) + file;
}

Seeds ChunkSeeds() {
    const std::string text = "a chunk of a carried file, a chunk of a carried file";
    const std::string packed = ss::test::Zlib(text);
    // These are 14 bytes, hence the position 14 in the seeds whose chunk lies behind them.
    const std::string prefix = "program bytes ";
    // "plain" asks for the 52 bytes of the text, stored as they are, from offset 14. "whole" has
    // an unpacked size of 0 without compression, which the target treats as the whole file, with
    // no upper bound from that size. "zlib" gives both sizes, as the stored one differs from the
    // text's.
    return {{"plain", ChunkInput(false, 14, 0, int64_t(text.size()), prefix + text)},
            {"whole", ChunkInput(false, 0, 0, 0, text)},
            {"zlib", ChunkInput(true, 14, int64_t(packed.size()), int64_t(text.size()),
                                prefix + packed)}};
}

// An input is a length byte, a section name of that length and the table. "Screen Saver" puts 12
// in front; "all" has a 0 and no name. A single byte holds the length, so a section name has to
// stay short.
Seeds UiStringSeeds() {
    const std::string section = "Screen Saver";
    // Both sections have an About key with different values, so the value shows which section a
    // lookup read.
    const std::string table = "Other\r\nAbout=Other\r\n" + section +
                              "\r\nAbout=Info\r\n&Center=Mitte\r\nLine#13two=Zeile#13zwei\r\n";
    return {{"section", std::string(1, char(section.size())) + section + table},
            {"all", std::string(1, '\0') + table}};
}

Seeds RegistrySeeds() {
    ss::RegistryTree tree;
    tree.Write("Software\\Quorvane\\Seed", "Seconds", ss::RegistryValue::FromNumber(12));
    tree.Write("Software\\Quorvane\\Seed", "Name", ss::RegistryValue::FromString("a \"quoted\" name"));
    // The length is given because the data starts with a zero byte, where a C string would end.
    tree.Write("Software\\Quorvane\\Seed\\Sub", "Raw", ss::RegistryValue::FromBinary({"\0\x01\xff", 3}));
    // A key without values, next to the keys above that hold some.
    tree.CreateKey("Software\\Empty");
    return {{"tree", tree.Serialize()}};
}

// A listed record without the fields the writer derives from the content.
template <class R>
QJsonObject AuthorFields(QJsonObject listed) {
    // The record type's own field table decides which names go, so a field newly marked Layout
    // there is dropped here too without an edit.
    for (const auto& field : ss::RecordLayout<R>::Fields())
        if (field.Layout) listed.remove(QLatin1StringView(field.Name));
    return listed;
}

// R has to be the record type of the listed section, as it selects the fields to drop; the JSON
// itself does not show a mismatch. Each record of a section gets the same file name, and a section
// that is not an array yields an empty one.
template <class R>
QJsonArray RecordsWithFile(const QJsonValue& listed, const QString& file) {
    QJsonArray records;
    for (const QJsonValue& record : listed.toArray()) {
        QJsonObject entry = AuthorFields<R>(record.toObject());
        entry["file"] = file;
        records.append(entry);
    }
    return records;
}

// The package tool's JSON listing of the standard package, with a file for each
// section and record: the form of a manifest.
Seeds ManifestSeeds(const QTemporaryDir& scratch) {
    // ReadPackage takes a path, so the package goes through a file in the scratch folder.
    const std::string path = ss::test::WriteFile(
        scratch.path().toStdString(), "listed.scr", ss::test::MakeStandardPackage().Raw.Bytes());
    const QJsonObject listing = ss::PackageToJson(ss::ReadPackage(path, true));
    QJsonObject manifest{{"header", AuthorFields<ss::PackageHeader>(listing["header"].toObject())},
                         {"strings", listing["strings"]},
                         {"items", RecordsWithFile<ss::ItemRecord>(listing["items"], "a.jpg")},
                         {"masks", RecordsWithFile<ss::MaskRecord>(listing["masks"], "m.png")},
                         {"enterSounds", RecordsWithFile<ss::EnterSoundRecord>(
                                             listing["enterSounds"], "e.wav")},
                         {"melodies", RecordsWithFile<ss::MelodyRecord>(listing["melodies"], "t.mid")}};
    // These sections are single objects, not arrays of records; "logo" gets the file "logo.png".
    for (const char* section : {"logo", "background", "preview"})
        manifest[section] = QJsonObject{{"file", QString(section) + ".png"}};
    const std::string text = QJsonDocument(manifest).toJson().toStdString();
    // The result is dropped: the call runs the manifest parser over the text once before it
    // becomes a seed.
    ss::ReadManifest(ss::test::WriteFile(scratch.path().toStdString(), "manifest.json", text));
    return {{"listing", text}};
}

std::vector<uint8_t> Movie(ss::test::SwfEncoding encoding) {
    // SWF measures in twips, 20 to a pixel, so this stage is 200 by 100 pixels.
    ss::test::SwfWriter writer(200 * 20, 100 * 20, 10);
    // Tags are written in call order and belong to the frame that the next ShowFrame ends. The
    // shape is therefore defined before it is placed, and the action falls into the second frame.
    writer.Background({0x12, 0x34, 0x56})
        .SolidRect(1, 200 * 20, 100 * 20, {255, 0, 0})
        .Place(1, 1)
        .ShowFrame()
        .DoAction({0x07})
        .ShowFrame();
    return writer.Build(encoding);
}

Seeds SwfSeeds() {
    using ss::test::SwfEncoding;
    // The first three are the same movie and differ only in how its body is packed.
    return {{"plain", Bytes(Movie(SwfEncoding::Plain))},
            {"zlib", Bytes(Movie(SwfEncoding::Zlib))},
            {"lzma", Bytes(Movie(SwfEncoding::Lzma))},
            {"as3", Bytes(ss::test::SwfWriter(640 * 20, 480 * 20, 24, 0, 9)
                              .FileAttributes(0x08)
                              .ShowFrame()
                              .Build(SwfEncoding::Zlib))}};
}

QByteArray Gif(bool interlaced) {
    using namespace ss::test;
    // Each frame lists one colour per pixel of its rectangle: 4 by 2 needs 8, 2 by 2 needs 4 and 2
    // by 3 needs 6. The rectangles overlap inside the 5 by 3 screen, so what a later frame shows
    // depends on how the earlier one was disposed of.
    GifFrameContents first{QRect(0, 0, 4, 2), {R, G, B, W, W, B, G, R}};
    GifFrameContents second{QRect(1, 1, 2, 2), {W, W, R, R}, 20, DISPOSE_DO_NOT, B};
    GifFrameContents third{QRect(2, 0, 2, 3), {G, G, B, B, R, R}, 0, DISPOSE_PREVIOUS, W};
    second.interlaced = interlaced;
    return WriteGif({QSize(5, 3), kTestColors, 1, true, {first, second, third}});
}

Seeds GifSeeds() { return {{"disposals", Bytes(Gif(false))}, {"interlaced", Bytes(Gif(true))}}; }

// The picture target's first byte picks the extension, in the order of its list.
Seeds PictureSeeds() {
    QImage image(6, 4, QImage::Format_ARGB32);
    // The first column is fully transparent and the rest opaque. The colours stay in range for
    // this size, at most 40 * 5 = 200 and 60 * 3 = 180; a larger image would need smaller factors.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgba(40 * x, 60 * y, 200, x == 0 ? 0 : 255));
    const auto encoded = [&](const char* format) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        // A Qt installation without the plugin for a format ends the program here, as nothing
        // catches the exception. main writes the pictures last, so the other corpora are in place
        // by then.
        if (!image.save(&buffer, format)) throw std::runtime_error(std::string("no writer for ") + format);
        return bytes;
    };
    // The prefixes are char values, so each adds exactly one byte, the zero included; a string
    // literal "\0" would add nothing. The GIF comes from the tests' writer because Qt only reads
    // that format.
    return {{"bmp", '\0' + Bytes(encoded("bmp"))},
            {"bmp32-alpha", '\0' + Bytes(ss::test::Bmp32(-2, 3))},
            {"ico", '\1' + Bytes(encoded("ico"))},
            {"jpg", '\2' + Bytes(encoded("jpeg"))},
            {"png", '\3' + Bytes(encoded("png"))},
            {"tif", '\4' + Bytes(encoded("tiff"))},
            {"gif", '\5' + Bytes(Gif(false))}};
}

void Write(const QDir& corpus, const std::string& target, const Seeds& seeds) {
    const QString folder = QString::fromStdString(target);
    corpus.mkpath(folder);
    // Regression inputs kept beside the seeds stay.
    QDir seedFolder(corpus.filePath(folder));
    // Clearing first keeps a renamed or dropped seed from staying behind. An input to be kept must
    // not have a name that begins with "seed-".
    for (const QString& old : seedFolder.entryList({"seed-*"}, QDir::Files)) seedFolder.remove(old);
    for (const auto& [name, bytes] : seeds)
        ss::test::WriteFile(corpus.filePath(folder).toStdString(), "seed-" + name, bytes);
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Checked after the application object, which takes Qt's own options out of argc and argv.
    if (argc != 2) {
        std::cerr << "usage: fuzz_make_seeds CORPUS_FOLDER\n";
        return 2;
    }
    const QDir corpus(argv[1]);
    // Shared by the package and manifest seeds, which use different file names in it. The seeds
    // hold bytes, not paths, so they do not depend on the folder.
    const QTemporaryDir scratch;
    // Built once, as both movie targets get the same seeds.
    const Seeds swf = SwfSeeds();
    Write(corpus, "package_reader", PackageSeeds(scratch));
    Write(corpus, "chunk_extract", ChunkSeeds());
    Write(corpus, "ui_string_table", UiStringSeeds());
    Write(corpus, "registry", RegistrySeeds());
    Write(corpus, "manifest", ManifestSeeds(scratch));
    Write(corpus, "swf_frame_size", swf);
    Write(corpus, "swf_frame_reports", swf);
    Write(corpus, "gif", GifSeeds());
    Write(corpus, "picture", PictureSeeds());
    return 0;
}
