// Header and record fields as JSON values, by their names: numbers, flags as booleans,
// texts as strings of their Windows-1252 characters, effect selections as arrays of effect numbers.
#pragma once

#include "package/package_codec.h"
#include "sspack/package_writer.h"

#include <QJsonValue>

#include <limits>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace ss {

QJsonValue TextToJson(const std::string& text, bool effectSelection);
// Throws PackContentsError naming `field` when the value is not a text of 8-bit characters
// (or, for an effect selection, an array of numbers 0..255).
std::string TextFromJson(const QJsonValue& value, bool effectSelection, const std::string& field);
bool IsEffectSelection(const std::string& name);

// Throws PackContentsError naming `field` unless the value is an integer in [low, high].
int64_t IntegerFromJson(const QJsonValue& value, int64_t low, int64_t high,
                        const std::string& field);

template <class R>
std::vector<std::pair<std::string, QJsonValue>> FieldValues(const R& record) {
    std::vector<std::pair<std::string, QJsonValue>> values;
    for (const auto& field : RecordLayout<R>::Fields()) {
        std::visit(
            [&](auto member) {
                const auto& value = record.*member;
                using T = std::remove_cvref_t<decltype(value)>;
                if constexpr (std::is_same_v<T, std::string>) {
                    values.emplace_back(field.Name,
                                        TextToJson(value, IsEffectSelection(field.Name)));
                } else if constexpr (std::is_same_v<T, bool>) {
                    values.emplace_back(field.Name, QJsonValue(value));
                } else {
                    values.emplace_back(field.Name, QJsonValue(static_cast<qint64>(value)));
                }
            },
            field.Member);
    }
    return values;
}

// Sets the field an author may choose (not a size, count or offset) called `name`.
// Returns false when there is no such field; throws PackContentsError for a bad value.
template <class R>
bool SetField(R& record, const std::string& name, const QJsonValue& json,
              const std::string& context) {
    for (const auto& field : RecordLayout<R>::Fields()) {
        if (name != field.Name) {
            continue;
        }
        const std::string where = context + "." + name;
        if (field.Layout) {
            throw PackContentsError(where + ": sizes, counts and offsets come from the content");
        }
        std::visit(
            [&](auto member) {
                auto& value = record.*member;
                using T = std::remove_reference_t<decltype(value)>;
                if constexpr (std::is_same_v<T, std::string>) {
                    value = TextFromJson(json, IsEffectSelection(name), where);
                } else if constexpr (std::is_same_v<T, bool>) {
                    if (!json.isBool()) {
                        throw PackContentsError(where + ": expected true or false");
                    }
                    value = json.toBool();
                } else {
                    value = static_cast<T>(IntegerFromJson(json, std::numeric_limits<T>::min(),
                                                           std::numeric_limits<T>::max(), where));
                }
            },
            field.Member);
        return true;
    }
    return false;
}

}  // namespace ss
