// Little-endian byte layout of the package header, the four record kinds and the
// string block. One table per record kind names every field with its offset, so the
// decoder, the encoder and the package tool's listing all agree on one description.
#pragma once

#include "package/package_format.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>

namespace ss {

enum class FieldKind {
    Int32,        // signed 32-bit little-endian
    Flag,         // one byte, zero = false
    Byte,         // one byte kept as a number
    Chars,        // fixed run of characters, NUL-padded, no terminator needed
    ShortString,  // length byte followed by the characters, inside a fixed width
};

template <class Record>
struct FieldDef;

// Encoded width, the member types its fields use and the field table of each record kind.
template <class Record>
struct RecordLayout;
template <>
struct RecordLayout<PackageHeader> {
    static constexpr int kSize = kHeaderSize;
    using Member =
        std::variant<int32_t PackageHeader::*, bool PackageHeader::*, std::string PackageHeader::*>;
    static std::span<const FieldDef<PackageHeader>> Fields();
};
template <>
struct RecordLayout<ItemRecord> {
    static constexpr int kSize = kItemRecordSize;
    using Member = std::variant<int32_t ItemRecord::*, std::string ItemRecord::*>;
    static std::span<const FieldDef<ItemRecord>> Fields();
};
template <>
struct RecordLayout<MelodyRecord> {
    static constexpr int kSize = kMelodyRecordSize;
    using Member = std::variant<int32_t MelodyRecord::*, std::string MelodyRecord::*>;
    static std::span<const FieldDef<MelodyRecord>> Fields();
};
template <>
struct RecordLayout<MaskRecord> {
    static constexpr int kSize = kMaskRecordSize;
    using Member = std::variant<int32_t MaskRecord::*, uint8_t MaskRecord::*>;
    static std::span<const FieldDef<MaskRecord>> Fields();
};
template <>
struct RecordLayout<EnterSoundRecord> {
    static constexpr int kSize = kEnterSoundRecordSize;
    using Member = std::variant<int32_t EnterSoundRecord::*, std::string EnterSoundRecord::*>;
    static std::span<const FieldDef<EnterSoundRecord>> Fields();
};

template <class Record>
struct FieldDef {
    const char* Name;
    int Offset;
    FieldKind Kind;
    int Width;    // bytes the field occupies
    bool Layout;  // sizes, counts and positions that the writer derives from the content
    typename RecordLayout<Record>::Member Member;

    // Longest string the field can hold (0 for numbers).
    int MaxLength() const {
        return Kind == FieldKind::Chars ? Width : Kind == FieldKind::ShortString ? Width - 1 : 0;
    }
};

int32_t ReadInt32Le(const uint8_t* bytes);
void WriteInt32Le(uint8_t* bytes, int32_t value);

// Decodes one record from exactly RecordLayout<Record>::kSize bytes. A short-string
// length byte larger than its field allows is clamped, so no field reads past its width.
template <class Record>
Record DecodeRecord(std::span<const uint8_t> bytes);

// Encodes one record into exactly RecordLayout<Record>::kSize bytes, unused bytes zero.
// Throws std::length_error naming the field when a string does not fit.
template <class Record>
void EncodeRecord(const Record& record, std::span<uint8_t> bytes);

// Decodes the string block from the start of these bytes; nothing when a length runs
// past their end.
std::optional<StringBlock> DecodeStringBlock(std::span<const uint8_t> bytes);
// Throws std::length_error when a string is longer than 65535 characters.
std::string EncodeStringBlock(const StringBlock& strings);

// Name of the string at a position: its own name, or "String<n>" (counting from 1)
// for the positions the player ignores.
std::string StringName(int index);

}  // namespace ss
