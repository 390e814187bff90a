/*
 * Converts between Windows-1252 bytes and QString one character at a time, through a table for
 * 0x80-0x9F and by plain value elsewhere. Both directions use the same table, so bytes turned into
 * text come back unchanged.
 */
#include "package/windows1252.h"

#include <array>

namespace ss {
namespace {

// The characters of bytes 0x80-0x9F; every other byte is the character of its value.
constexpr std::array<char16_t, 32> kHighControls{
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

bool InTable(unsigned byte) { return byte >= 0x80 && byte < 0xA0; }

}  // namespace

QString FromWindows1252(std::string_view bytes) {
    QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    for (size_t i = 0; i < bytes.size(); ++i) {
        // Where char is signed, byte 0x93 would be negative and miss the table without this cast.
        const auto byte = static_cast<unsigned char>(bytes[i]);
        text[static_cast<qsizetype>(i)] =
            QChar(InTable(byte) ? kHighControls[byte - 0x80] : char16_t(byte));
    }
    return text;
}

std::optional<std::string> ToWindows1252(const QString& text) {
    std::string bytes;
    bytes.reserve(static_cast<size_t>(text.size()));
    for (const QChar c : text) {
        const char16_t code = c.unicode();
        // U+0081 goes through the table and is found as byte 0x81; U+0080 has no entry there and
        // makes the conversion fail.
        if (code < 0x100 && !InTable(code)) {
            bytes.push_back(static_cast<char>(code));
            continue;
        }
        unsigned byte = 0x80;
        while (byte < 0xA0 && kHighControls[byte - 0x80] != code) ++byte;
        // One character without a byte discards the whole result.
        if (byte == 0xA0) return std::nullopt;
        bytes.push_back(static_cast<char>(byte));
    }
    return bytes;
}

}  // namespace ss
