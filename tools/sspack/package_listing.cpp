/*
 * Lists a package's header, strings and record tables by field name, as one JSON object or as
 * lines of text. Both forms start from the same lists of name and value pairs, so a field added to
 * FieldValues shows up in both. PackageToJson folds the lists into objects and arrays, while
 * PackageToText keeps them as titled groups and prints them in order. File chunks are not read;
 * only what the Package already holds is shown.
 */
#include "sspack/package_listing.h"

#include "sspack/record_json.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace ss {
namespace {

using NamedValues = std::vector<std::pair<std::string, QJsonValue>>;

// Uses the same slot names and the same effect-selection flag as the manifest reader.
NamedValues StringValues(const StringBlock& strings) {
    NamedValues values;
    for (int i = 0; i < kStringCount; ++i) {
        const std::string name = StringName(i);
        values.emplace_back(name, TextToJson(strings.Strings[i], IsEffectSelection(name)));
    }
    return values;
}

NamedValues PlaceValues(const Package& package) {
    return {{"FileSize", QJsonValue(qint64{package.FileSize})},
            {"PackageStart", QJsonValue(qint64{package.PackageStart})}};
}

// One titled group of named values; a record table gives one group per record.
struct Group {
    std::string Title;
    NamedValues Values;
};

// Titles count from zero, as in "items[0]". An empty table adds no group, so it leaves no trace in
// the text, while the JSON form still shows an empty array.
template <class R>
void AddTable(std::vector<Group>& groups, const char* name, const std::vector<R>& table) {
    for (size_t i = 0; i < table.size(); ++i) {
        groups.push_back(
            {std::string(name) + "[" + std::to_string(i) + "]", FieldValues(table[i])});
    }
}

// Names must be unique within one list, because inserting a name again replaces the earlier value.
QJsonObject ToObject(const NamedValues& values) {
    QJsonObject object;
    for (const auto& [name, value] : values) {
        object.insert(QString::fromStdString(name), value);
    }
    return object;
}

template <class R>
QJsonArray ToArray(const std::vector<R>& table) {
    QJsonArray array;
    for (const R& record : table) {
        array.append(ToObject(FieldValues(record)));
    }
    return array;
}

// Strings, arrays and booleans are handled first; whatever is left is printed as an integer.
// toInteger gives 0 for a value that is not a whole number, so a new kind of field value, such as
// a fraction, needs its own branch.
std::string ValueText(const QJsonValue& value) {
    if (value.isString()) {  // quoted and escaped as JSON: the one-element array without its
                             // brackets
        return QJsonDocument(QJsonArray{value})
            .toJson(QJsonDocument::Compact)
            .mid(1)
            .chopped(1)
            .toStdString();
    }
    if (value.isArray()) {
        return QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact).toStdString();
    }
    if (value.isBool()) {
        return value.toBool() ? "true" : "false";
    }
    return std::to_string(value.toInteger());
}

}  // namespace

QJsonObject PackageToJson(const Package& package) {
    // FileSize and PackageStart sit directly in the root beside the sections, whereas the text
    // form puts them in a group of their own called "package".
    QJsonObject root = ToObject(PlaceValues(package));
    root.insert("header", ToObject(FieldValues(package.Header)));
    root.insert("strings", ToObject(StringValues(package.Strings)));
    root.insert("items", ToArray(package.ItemTable));
    root.insert("masks", ToArray(package.MaskTable));
    root.insert("enterSounds", ToArray(package.EnterSoundTable));
    root.insert("melodies", ToArray(package.MelodyTable));
    return root;
}

std::string PackageToText(const Package& package) {
    // The order of the groups here and of the AddTable calls is the order of the printed text.
    std::vector<Group> groups = {
        {"package", PlaceValues(package)},
        {"header", FieldValues(package.Header)},
        {"strings", StringValues(package.Strings)},
    };
    AddTable(groups, "items", package.ItemTable);
    AddTable(groups, "masks", package.MaskTable);
    AddTable(groups, "enterSounds", package.EnterSoundTable);
    AddTable(groups, "melodies", package.MelodyTable);

    std::string text;
    for (const Group& group : groups) {
        text += "[" + group.Title + "]\n";
        for (const auto& [name, value] : group.Values) {
            text += "  " + name + " = " + ValueText(value) + "\n";
        }
    }
    return text;
}

}  // namespace ss
