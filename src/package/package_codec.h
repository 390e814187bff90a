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
using FieldMember =
    std::variant<int32_t Record::*, bool Record::*, uint8_t Record::*, std::string Record::*>;

template <class Record>
struct FieldSpec {
    const char* Name;
    int Offset;
    FieldKind Kind;
    int Width;           // bytes the field occupies
    bool Layout;         // sizes, counts and positions that the writer derives from the content
    FieldMember<Record> Member;

    // Longest string the field can hold (0 for numbers).
    int MaxLength() const {
        return Kind == FieldKind::Chars ? Width : Kind == FieldKind::ShortString ? Width - 1 : 0;
    }
};

std::span<const FieldSpec<PackageHeader>> HeaderFields();
std::span<const FieldSpec<ItemRecord>> ItemFields();
std::span<const FieldSpec<MelodyRecord>> MelodyFields();
std::span<const FieldSpec<MaskRecord>> MaskFields();
std::span<const FieldSpec<EnterSoundRecord>> EnterSoundFields();

// Field tables and encoded widths by record type, for code generic over the record kinds.
template <class Record> struct RecordLayout;
template <> struct RecordLayout<PackageHeader> {
    static constexpr int kSize = kHeaderSize;
    static std::span<const FieldSpec<PackageHeader>> Fields() { return HeaderFields(); }
};
template <> struct RecordLayout<ItemRecord> {
    static constexpr int kSize = kItemRecordSize;
    static std::span<const FieldSpec<ItemRecord>> Fields() { return ItemFields(); }
};
template <> struct RecordLayout<MelodyRecord> {
    static constexpr int kSize = kMelodyRecordSize;
    static std::span<const FieldSpec<MelodyRecord>> Fields() { return MelodyFields(); }
};
template <> struct RecordLayout<MaskRecord> {
    static constexpr int kSize = kMaskRecordSize;
    static std::span<const FieldSpec<MaskRecord>> Fields() { return MaskFields(); }
};
template <> struct RecordLayout<EnterSoundRecord> {
    static constexpr int kSize = kEnterSoundRecordSize;
    static std::span<const FieldSpec<EnterSoundRecord>> Fields() { return EnterSoundFields(); }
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
