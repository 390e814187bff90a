/*
 * Turns file names into QStrings and back without losing a byte. Decoding takes one UTF-8
 * character at a time and escapes a byte that starts none; encoding converts the text between
 * escapes and puts the escaped bytes back. The round trip rests on the strict check: surrogates
 * written as UTF-8 are refused, so a lone one in a decoded name can only be an escape.
 */
#include "platform/file_names.h"

#include <cstdint>

namespace ss {
namespace {

constexpr char16_t kEscapeBase = 0xDC00;

// The length of the UTF-8 character at `at` and its code point, or 0 when the bytes
// there are no well-formed character (overlong forms and surrogates included).
int Utf8Character(const std::string& bytes, size_t at, char32_t& code) {
    const auto byte = [&](size_t i) { return static_cast<uint8_t>(bytes[i]); };
    const uint8_t lead = byte(at);
    int length = 0;
    char32_t minimum = 0;
    if (lead < 0x80) {
        code = lead;
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2, code = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, code = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, code = lead & 0x07, minimum = 0x10000;
    } else {
        return 0;
    }
    if (at + length > bytes.size()) return 0;
    for (int i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) return 0;
        code = (code << 6) | (byte(at + i) & 0x3F);
    }
    // The bytes 0xC0 0xAF would give 0x2F, below the two-byte minimum of 0x80. Accepted as a
    // character, they would encode back as the single byte 0x2F, and the name would no longer
    // match its file.
    if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    return length;
}

}  // namespace

QString DecodeFileName(const std::string& bytes) {
    QString name;
    name.reserve(static_cast<qsizetype>(bytes.size()));
    for (size_t at = 0; at < bytes.size();) {
        char32_t code = 0;
        const int length = Utf8Character(bytes, at, code);
        if (length == 0) {
            // Byte 0xE9 becomes U+DCE9. Just one byte is consumed, so a valid character right
            // after it is still found. ASCII bytes never get here, which is why escapes start at
            // 0x80.
            name += QChar(static_cast<char16_t>(kEscapeBase + static_cast<uint8_t>(bytes[at])));
            ++at;
            continue;
        }
        name += QString::fromUcs4(&code, 1);
        at += length;
    }
    return name;
}

std::string EncodeFileName(const QString& name) {
    std::string bytes;
    bytes.reserve(static_cast<size_t>(name.size()));
    qsizetype start = 0;
    // Converts the text since the last escape in one piece, which keeps surrogate pairs together.
    // Escapes must stay out of it, as a lone surrogate has no UTF-8 form.
    const auto flush = [&](qsizetype end) { bytes += name.mid(start, end - start).toStdString(); };
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t unit = name[i].unicode();
        // Only escapes stand alone: a low surrogate after a high one is half of a character.
        const bool escape = unit >= kEscapeBase + 0x80 && unit <= kEscapeBase + 0xFF &&
                            (i == 0 || !name[i - 1].isHighSurrogate());
        if (!escape) continue;
        flush(i);
        bytes += static_cast<char>(unit - kEscapeBase);
        start = i + 1;
    }
    flush(name.size());
    return bytes;
}

}  // namespace ss
