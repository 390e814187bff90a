/*
 * Converts text and integer fields between their stored bytes and JSON. Reading is strict: a value
 * of the wrong JSON type raises PackContentsError with the caller's field path in front, and is
 * not coerced. The effectSelection flag must be the same in both directions, since it decides
 * whether a text travels as a string or as an array.
 */
#include "sspack/record_json.h"

#include <QJsonArray>

#include "package/windows1252.h"

#include <cmath>
#include <optional>

namespace ss {

QJsonValue TextToJson(const std::string& text, bool effectSelection) {
    if (!effectSelection) {
        return FromWindows1252(text);
    }
    QJsonArray numbers;
    for (const char c : text) {
        // Where char is signed, byte 0xC8 would otherwise come out as -56, which TextFromJson
        // rejects; the cast gives 200.
        numbers.append(static_cast<unsigned char>(c));
    }
    return numbers;
}

std::string TextFromJson(const QJsonValue& value, bool effectSelection, const std::string& field) {
    std::string text;
    if (effectSelection) {
        if (!value.isArray()) {
            throw PackContentsError(field + ": expected an array of effect numbers");
        }
        const QJsonArray numbers = value.toArray();
        for (qsizetype i = 0; i < numbers.size(); ++i) {
            const std::string element = field + "[" + std::to_string(i) + "]";
            // The range check comes before the narrowing, so each number fits one byte. An empty
            // array gives an empty text.
            text.push_back(static_cast<char>(IntegerFromJson(numbers[i], 0, 255, element)));
        }
        return text;
    }
    if (!value.isString()) {
        throw PackContentsError(field + ": expected a string");
    }
    std::optional<std::string> bytes = ToWindows1252(value.toString());
    if (!bytes) {
        throw PackContentsError(field + ": only characters of Windows-1252 can be stored");
    }
    return *bytes;
}

bool IsEffectSelection(const std::string& name) {
    return name == "Effects" || name == "DefaultEffects";
}

int64_t IntegerFromJson(const QJsonValue& value, int64_t low, int64_t high,
                        const std::string& field) {
    const double number = value.toDouble(NAN);
    // Both bounds are inclusive. 3.0 passes as 3, while 3.5 differs from its truncation and
    // throws.
    if (!value.isDouble() || number != std::trunc(number) || number < double(low) ||
        number > double(high)) {
        throw PackContentsError(field + ": expected an integer from " + std::to_string(low) +
                                " to " + std::to_string(high));
    }
    return static_cast<int64_t>(number);
}

}  // namespace ss
