#include "sspack/manifest.h"

#include "sspack/record_json.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <stdexcept>

namespace ss {
namespace {

QJsonObject ObjectAt(const QJsonValue& value, const std::string& field) {
    if (!value.isObject()) {
        throw PackContentsError(field + ": expected an object");
    }
    return value.toObject();
}

[[noreturn]] void UnknownField(const std::string& field) {
    throw PackContentsError(field + ": unknown field");
}

class ManifestReader {
public:
    // The folder is made absolute, so the paths built from it still hold if the working directory
    // changes before the package is written.
    explicit ManifestReader(const QString& path) : folder_(QFileInfo(path).absoluteDir()) {}

    PackageContents Read(const QJsonObject& root) {
        PackageContents contents;
        // QJsonObject iterates in key order, not in the order of the manifest text, so with
        // several mistakes the one reported need not be the first in the file.
        for (auto it = root.begin(); it != root.end(); ++it) {
            const std::string key = it.key().toStdString();
            if (key == "header") {
                ReadFields(contents.Header, ObjectAt(*it, key), key);
            } else if (key == "strings") {
                ReadStrings(contents.Strings, ObjectAt(*it, key));
            } else if (key == "items") {
                ReadRecords(contents.Items, *it, key);
            } else if (key == "masks") {
                ReadRecords(contents.Masks, *it, key);
            } else if (key == "enterSounds") {
                ReadRecords(contents.EnterSounds, *it, key);
            } else if (key == "melodies") {
                ReadRecords(contents.Melodies, *it, key);
            } else if (std::optional<PackFile>* section = SingleSection(contents, key)) {
                *section = ReadSection(ObjectAt(*it, key), key);
            } else {
                UnknownField(key);
            }
        }
        return contents;
    }

private:
    // Gives the address of the member inside contents that key stands for, for Read to assign
    // through, or null when key is no single-file section, which Read then reports as unknown.
    static std::optional<PackFile>* SingleSection(PackageContents& contents,
                                                  const std::string& key) {
        const std::pair<const char*, std::optional<PackFile> PackageContents::*> sections[] = {
            {"flashOcx", &PackageContents::FlashOcx},
            {"preview", &PackageContents::Preview},
            {"webBanner", &PackageContents::WebBanner},
            {"exitBanner", &PackageContents::ExitBanner},
            {"logo", &PackageContents::Logo},
            {"background", &PackageContents::Background},
        };
        for (const auto& [name, member] : sections) {
            if (key == name) {
                return &(contents.*member);
            }
        }
        return nullptr;
    }

    // A missing key yields an undefined value, which is not a string, so missing, non-string and
    // empty all end in the same error. An empty name has to be refused because it would resolve to
    // the manifest's folder itself.
    PackFile FileAt(const QJsonObject& object, const std::string& context) {
        const QJsonValue file = object.value("file");
        if (!file.isString() || file.toString().isEmpty()) {
            throw PackContentsError(context + ".file: expected the path of a file");
        }
        // QDir::filePath leaves an absolute path as it is. Bytes stays empty, since the writer
        // uses it only when Path is empty.
        return {folder_.filePath(file.toString()).toStdString(), {}};
    }

    // Single-file sections take no options: whether they are compressed is fixed in WritePackage,
    // so {"file": "a.png", "compress": true} under logo fails with "logo.compress: unknown field".
    PackFile ReadSection(const QJsonObject& object, const std::string& context) {
        for (auto it = object.begin(); it != object.end(); ++it) {
            if (it.key() != "file") {
                UnknownField(context + "." + it.key().toStdString());
            }
        }
        return FileAt(object, context);
    }

    // SetField returning false means the record has no such field. Fields the manifest leaves out
    // keep the value the record already had. Keys in handledElsewhere are skipped here because the
    // caller reads them itself.
    template <class R>
    static void ReadFields(R& record, const QJsonObject& object, const std::string& context,
                           std::initializer_list<const char*> handledElsewhere = {}) {
        for (auto it = object.begin(); it != object.end(); ++it) {
            const std::string key = it.key().toStdString();
            const bool handled = std::find(handledElsewhere.begin(), handledElsewhere.end(), key) !=
                                 handledElsewhere.end();
            if (!handled && !SetField(record, key, *it, context)) {
                UnknownField(context + "." + key);
            }
        }
    }

    static void ReadStrings(StringBlock& strings, const QJsonObject& object) {
        for (auto it = object.begin(); it != object.end(); ++it) {
            const std::string key = it.key().toStdString();
            int index = 0;
            // Finds the slot by comparing names one by one; reaching kStringCount means no slot
            // has this name, and the check below must come before the index is used.
            while (index < kStringCount && StringName(index) != key) {
                ++index;
            }
            if (index == kStringCount) {
                UnknownField("strings." + key);
            }
            // IsEffectSelection chooses how the value is converted. The listing passes the same
            // flag to TextToJson, so the two directions have to stay in step.
            strings.Strings[index] = TextFromJson(*it, IsEffectSelection(key), "strings." + key);
        }
    }

    template <class R>
    void ReadRecords(std::vector<PackRecord<R>>& entries, const QJsonValue& value,
                     const std::string& name) {
        if (!value.isArray()) {
            throw PackContentsError(name + ": expected an array");
        }
        const QJsonArray array = value.toArray();
        for (qsizetype i = 0; i < array.size(); ++i) {
            // The context names the entry in every error below it, so a bad flag in the third item
            // reads "items[2].compress: expected true or false".
            const std::string context = name + "[" + std::to_string(i) + "]";
            const QJsonObject object = ObjectAt(array[i], context);
            PackRecord<R> entry;
            entry.File = FileAt(object, context);
            // Leaving compress out means false, but a value of another type is an error: 1, "true"
            // and null are refused rather than converted.
            const QJsonValue compress = object.value("compress");
            if (!compress.isUndefined() && !compress.isBool()) {
                throw PackContentsError(context + ".compress: expected true or false");
            }
            entry.Compress = compress.toBool(false);
            // Without the two names listed here, ReadFields would offer them to the record as
            // fields, though they belong to the entry around it.
            ReadFields(entry.Record, object, context, {"file", "compress"});
            if constexpr (std::is_same_v<R, MaskRecord>) {
                // Tests for the key, not for a zero value, because 0 is itself a valid format
                // (.bmp). A format given in the manifest is kept and the file name is then not
                // looked at.
                if (!object.contains("MaskFormat")) {
                    entry.Record.MaskFormat = MaskFormatOf(entry.File.Path, context);
                }
            }
            entries.push_back(std::move(entry));
        }
    }

    // Works from the text after the last dot, in any letter case: "shapes.v2.PNG" gives "png" and
    // so 1. The codes match those MaskExtension turns back into file names when unpacking.
    static uint8_t MaskFormatOf(const std::string& path, const std::string& context) {
        const QString suffix = QFileInfo(QString::fromStdString(path)).suffix().toLower();
        if (suffix == "bmp") return 0;
        if (suffix == "png") return 1;
        if (suffix == "gif") return 2;
        throw PackContentsError(context +
                                ".MaskFormat: not a .bmp, .png or .gif file; give 0, 1 or 2");
    }

    QDir folder_;
};

}  // namespace

PackageContents ReadManifest(const std::string& path) {
    const QString qpath = QString::fromStdString(path);
    QFile file(qpath);
    // Not a fault of the manifest's contents: the file's own failure.
    if (!file.open(QIODevice::ReadOnly)) {
        throw std::runtime_error(path +
                                 ": cannot read the manifest: " + file.errorString().toStdString());
    }
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError) {
        throw PackContentsError(path + ": " + error.errorString().toStdString() + " at offset " +
                                std::to_string(error.offset));
    }
    if (!document.isObject()) {
        throw PackContentsError(path + ": expected a JSON object");
    }
    return ManifestReader(qpath).Read(document.object());
}

}  // namespace ss
