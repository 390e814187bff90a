/*
 * Converts the package's fixed-size records and its string block between raw bytes and C++
 * structs. One table per record type lists each field's byte offset, kind, width and member
 * pointer, and the generic DecodeRecord and EncodeRecord both walk that table, so reading and
 * writing cannot drift apart. The string block has no table: it is a run of length-prefixed texts
 * whose order alone tells them apart. Numbers are little-endian whatever the host's byte order. A
 * record span of the wrong size or a text too long for its place throws, while a truncated string
 * block gives nullopt.
 */
#include "package/package_codec.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <stdexcept>

namespace ss {
namespace {

// The member pointer's type, int32_t here, is what later selects the conversion. The width of 4
// matches the bytes that ReadInt32Le and WriteInt32Le touch.
template <class R>
constexpr FieldDef<R> Int(const char* name, int offset, int32_t R::*member, bool layout = false) {
    return {name, offset, FieldKind::Int32, 4, layout, member};
}
// Sets the layout mark, which the tables give to sizes, counts and chunk offsets but not to
// settings. Decoding and encoding here treat both alike.
template <class R>
constexpr FieldDef<R> Layout(const char* name, int offset, int32_t R::*member) {
    return Int(name, offset, member, true);
}
// Takes one byte: a nonzero value reads as true, and true is written back as 1, so a stored 255
// does not survive a round trip.
template <class R>
constexpr FieldDef<R> Flag(const char* name, int offset, bool R::*member) {
    return {name, offset, FieldKind::Flag, 1, false, member};
}
template <class R>
constexpr FieldDef<R> Byte(const char* name, int offset, uint8_t R::*member) {
    return {name, offset, FieldKind::Byte, 1, false, member};
}
// Text without a length byte: it ends at the first zero byte or at the full width, so a zero
// inside the text cuts it short when read back.
template <class R>
constexpr FieldDef<R> Chars(const char* name, int offset, int width, std::string R::*member) {
    return {name, offset, FieldKind::Chars, width, false, member};
}
// The width includes the length byte in front, so a width of 252 leaves 251 bytes for characters.
template <class R>
constexpr FieldDef<R> ShortString(const char* name, int offset, int width, std::string R::*member) {
    return {name, offset, FieldKind::ShortString, width, false, member};
}

using H = PackageHeader;
// Offsets are positions in the stored record, not in the C++ struct, so members may be reordered
// but these numbers may not change without breaking existing packages. Bytes 52 to 55, 131 and 151
// to 199 belong to no field: decoding ignores them and encoding writes them as zero.
const std::array kHeaderFields = {
    Layout("TotalSize", 0, &H::TotalSize),
    Layout("FileSizeSlot", 4, &H::FileSizeSlot),
    Layout("ItemCount", 8, &H::ItemCount),
    Layout("MelodyCount", 12, &H::MelodyCount),
    Layout("MaskCount", 16, &H::MaskCount),
    Int("DefaultSeconds", 20, &H::DefaultSeconds),
    Int("DefaultDisplayOrder", 24, &H::DefaultDisplayOrder),
    Layout("ItemSectionSize", 28, &H::ItemSectionSize),
    Layout("BackgroundPackedSize", 32, &H::BackgroundPackedSize),
    Layout("BackgroundUnpackedSize", 36, &H::BackgroundUnpackedSize),
    Layout("MaskSectionSize", 40, &H::MaskSectionSize),
    Layout("PreviewImageSize", 44, &H::PreviewImageSize),
    Layout("MelodySectionSize", 48, &H::MelodySectionSize),
    Layout("WebBannerSize", 56, &H::WebBannerSize),
    Layout("FlashOcxSize", 60, &H::FlashOcxSize),
    Layout("ExitBannerPackedSize", 64, &H::ExitBannerPackedSize),
    Layout("ExitBannerUnpackedSize", 68, &H::ExitBannerUnpackedSize),
    Layout("LogoUnpackedSize", 72, &H::LogoUnpackedSize),
    Layout("LogoPackedSize", 76, &H::LogoPackedSize),
    Layout("EnterSoundSectionSize", 80, &H::EnterSoundSectionSize),
    Layout("EnterSoundCount", 84, &H::EnterSoundCount),
    Int("BackgroundColor", 88, &H::BackgroundColor),
    Int("BackgroundColor2", 92, &H::BackgroundColor2),
    Int("BackgroundPattern", 96, &H::BackgroundPattern),
    Int("BackgroundPictureMode", 100, &H::BackgroundPictureMode),
    Flag("BackgroundFromDesktop", 104, &H::BackgroundFromDesktop),
    Flag("RandomBackgroundColors", 105, &H::RandomBackgroundColors),
    Flag("RandomBackgroundPattern", 106, &H::RandomBackgroundPattern),
    Flag("RepaintBackgroundPerItem", 107, &H::RepaintBackgroundPerItem),
    Int("DefaultStretch", 108, &H::DefaultStretch),
    Flag("DefaultLoop", 112, &H::DefaultLoop),
    Flag("DefaultMute", 113, &H::DefaultMute),
    Flag("DefaultShuffleMelody", 114, &H::DefaultShuffleMelody),
    Flag("DefaultDesktopStart", 115, &H::DefaultDesktopStart),
    Flag("IntroItem", 116, &H::IntroItem),
    Flag("MuteVideoSound", 117, &H::MuteVideoSound),
    Flag("AllowCustomPlaylist", 118, &H::AllowCustomPlaylist),
    Flag("DefaultPlayOneRandom", 119, &H::DefaultPlayOneRandom),
    Flag("DefaultExitMouseMove", 120, &H::DefaultExitMouseMove),
    Flag("DefaultExitMouseButton", 121, &H::DefaultExitMouseButton),
    Flag("DefaultExitKeyboard", 122, &H::DefaultExitKeyboard),
    Flag("DefaultExitESC", 123, &H::DefaultExitESC),
    Flag("DefaultDisableTwoMonitors", 124, &H::DefaultDisableTwoMonitors),
    Flag("AllowWallpaperKey", 125, &H::AllowWallpaperKey),
    Flag("HideGeneralTab", 126, &H::HideGeneralTab),
    Flag("HidePositionTab", 127, &H::HidePositionTab),
    Flag("HideEffectsTab", 128, &H::HideEffectsTab),
    Flag("HideSoundTab", 129, &H::HideSoundTab),
    Flag("HideBehaviorTab", 130, &H::HideBehaviorTab),
    Int("DefaultEffectSpeed", 132, &H::DefaultEffectSpeed),
    Chars("BackgroundExt", 136, 5, &H::BackgroundExt),
    Chars("ExitBannerExt", 141, 5, &H::ExitBannerExt),
    Chars("LogoExt", 146, 5, &H::LogoExt),
    Int("LogoAnchor", 200, &H::LogoAnchor),
    Int("LogoOffsetX", 204, &H::LogoOffsetX),
    Int("LogoOffsetY", 208, &H::LogoOffsetY),
    Int("LogoTransparentColor", 212, &H::LogoTransparentColor),
    Flag("AllowExeMode", 216, &H::AllowExeMode),
};

using I = ItemRecord;
// Extension ends at byte 16 and the next number starts at 20, which leaves three padding bytes.
// Each short string fills its 252 bytes exactly up to the next field: CaptionFontName runs from 40
// to 291 and CaptionFontStyle starts at 292.
const std::array kItemFields = {
    Layout("ChunkOffset", 0, &I::ChunkOffset),
    Layout("UnpackedSize", 4, &I::UnpackedSize),
    Layout("PackedSize", 8, &I::PackedSize),
    Chars("Extension", 12, 5, &I::Extension),
    Int("CaptionAnchor", 20, &I::CaptionAnchor),
    Int("CaptionColor", 24, &I::CaptionColor),
    Int("CaptionOffsetX", 28, &I::CaptionOffsetX),
    Int("CaptionOffsetY", 32, &I::CaptionOffsetY),
    Int("CaptionBackColor", 36, &I::CaptionBackColor),
    ShortString("CaptionFontName", 40, 252, &I::CaptionFontName),
    Int("CaptionFontStyle", 292, &I::CaptionFontStyle),
    Int("CaptionFontSize", 296, &I::CaptionFontSize),
    ShortString("CaptionText", 300, 252, &I::CaptionText),
    Int("CaptionTransparent", 552, &I::CaptionTransparent),
    Int("CaptionMultiLine", 556, &I::CaptionMultiLine),
    Int("CaptionShadow", 560, &I::CaptionShadow),
    Int("Duration", 564, &I::Duration),
    Int("Stretch", 568, &I::Stretch),
    Int("MaskIndex", 572, &I::MaskIndex),
    Int("EnterSoundIndex", 576, &I::EnterSoundIndex),
    Int("ImageFlags", 580, &I::ImageFlags),
    ShortString("Effects", 584, 252, &I::Effects),
    Int("EffectSpeed", 836, &I::EffectSpeed),
};

using M = MelodyRecord;
// The first three fields sit at the same offsets as in an item record, but the tables are
// separate, so a change to one does not reach the other.
const std::array kMelodyFields = {
    Layout("ChunkOffset", 0, &M::ChunkOffset),
    Layout("UnpackedSize", 4, &M::UnpackedSize),
    Layout("PackedSize", 8, &M::PackedSize),
    Chars("Extension", 12, 5, &M::Extension),
};

using K = MaskRecord;
// MaskFormat is kept as the raw byte; no value is rejected here, so code that uses it must cope
// with unknown ones.
const std::array kMaskFields = {
    Layout("ChunkOffset", 0, &K::ChunkOffset),
    Layout("UnpackedSize", 4, &K::UnpackedSize),
    Layout("PackedSize", 8, &K::PackedSize),
    Byte("MaskFormat", 12, &K::MaskFormat),
};

using E = EnterSoundRecord;
// Unlike the Chars extensions of items and melodies, this one starts with a length byte, which
// leaves seven of its eight bytes for text.
const std::array kEnterSoundFields = {
    Layout("ChunkOffset", 0, &E::ChunkOffset),
    Layout("UnpackedSize", 4, &E::UnpackedSize),
    Layout("PackedSize", 8, &E::PackedSize),
    ShortString("Extension", 12, 8, &E::Extension),
};

// Expects `at` to point at the field's first byte with the whole width readable behind it;
// DecodeRecord's size check comes first for that reason.
template <class R>
std::string DecodeString(const FieldDef<R>& field, const uint8_t* at) {
    const char* chars = reinterpret_cast<const char*>(at);
    if (field.Kind == FieldKind::Chars) {
        // strnlen stops at the width, so an extension that fills all five bytes without a
        // terminator is read without running into the next field.
        return std::string(chars, strnlen(chars, field.Width));
    }
    // The stored length can claim up to 255, more than the field holds, so it is clamped to keep
    // the read inside the field.
    const int length = std::min<int>(at[0], field.MaxLength());
    return std::string(chars + 1, length);
}

// Relies on EncodeRecord having zeroed the record: no terminator or padding is written here, and a
// shorter Chars value ends at the zeros already there.
template <class R>
void EncodeString(const FieldDef<R>& field, const std::string& value, uint8_t* at) {
    // Too long a value is refused, not cut. The check has to precede the copy, which would
    // otherwise overwrite the following fields.
    if (static_cast<int64_t>(value.size()) > field.MaxLength()) {
        throw std::length_error(std::string(field.Name) + " is longer than " +
                                std::to_string(field.MaxLength()) + " characters");
    }
    // Stepping past the length byte makes the copy below start at the first character; Chars text
    // starts at the field itself.
    if (field.Kind == FieldKind::ShortString) {
        *at++ = static_cast<uint8_t>(value.size());
    }
    std::memcpy(at, value.data(), value.size());
}

}  // namespace

// These specializations tie each record type to its table. The arrays have static storage, so the
// returned spans stay valid for the whole run.
std::span<const FieldDef<PackageHeader>> RecordLayout<PackageHeader>::Fields() {
    return kHeaderFields;
}
std::span<const FieldDef<ItemRecord>> RecordLayout<ItemRecord>::Fields() { return kItemFields; }
std::span<const FieldDef<MelodyRecord>> RecordLayout<MelodyRecord>::Fields() {
    return kMelodyFields;
}
std::span<const FieldDef<MaskRecord>> RecordLayout<MaskRecord>::Fields() { return kMaskFields; }
std::span<const FieldDef<EnterSoundRecord>> RecordLayout<EnterSoundRecord>::Fields() {
    return kEnterSoundFields;
}

// The bytes are combined as unsigned values, since shifting a high byte into the sign bit of a
// signed int is best avoided. FE FF FF FF becomes 0xFFFFFFFE and so -2.
int32_t ReadInt32Le(const uint8_t* bytes) {
    return static_cast<int32_t>(uint32_t{bytes[0]} | uint32_t{bytes[1]} << 8 |
                                uint32_t{bytes[2]} << 16 | uint32_t{bytes[3]} << 24);
}

// The lowest byte goes first: 258 is 0x102 and is stored as 02 01 00 00.
void WriteInt32Le(uint8_t* bytes, int32_t value) {
    const auto bits = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i) {
        bytes[i] = static_cast<uint8_t>(bits >> (8 * i));
    }
}

// Values are taken as stored: neither ranges nor the sizes and offsets are checked, so a caller
// must do that before using them to reach other data.
template <class Record>
Record DecodeRecord(std::span<const uint8_t> bytes) {
    // This one check covers the unchecked pointer arithmetic below, provided each table entry lies
    // within kSize.
    if (bytes.size() != RecordLayout<Record>::kSize) {
        throw std::invalid_argument("record of the wrong size");
    }
    Record record;
    for (const auto& field : RecordLayout<Record>::Fields()) {
        const uint8_t* at = bytes.data() + field.Offset;
        // Visiting the member pointer instantiates the lambda once per member type, and if
        // constexpr keeps just the branch that compiles for that type.
        std::visit(
            [&](auto member) {
                auto& value = record.*member;
                using T = std::remove_reference_t<decltype(value)>;
                if constexpr (std::is_same_v<T, std::string>) {
                    value = DecodeString(field, at);
                } else if constexpr (std::is_same_v<T, int32_t>) {
                    value = ReadInt32Le(at);
                } else if constexpr (std::is_same_v<T, bool>) {
                    value = at[0] != 0;
                } else {
                    // What is left is uint8_t, the type of Byte fields.
                    value = at[0];
                }
            },
            field.Member);
    }
    return record;
}

// The inverse of DecodeRecord for the listed fields. An overlong string throws midway and leaves
// the buffer partly filled, so its contents must not be used after an exception.
template <class Record>
void EncodeRecord(const Record& record, std::span<uint8_t> bytes) {
    if (bytes.size() != RecordLayout<Record>::kSize) {
        throw std::invalid_argument("record of the wrong size");
    }
    // Clears gaps and unused string bytes, so equal records give equal bytes and nothing left in
    // the buffer reaches the package.
    std::fill(bytes.begin(), bytes.end(), uint8_t{0});
    for (const auto& field : RecordLayout<Record>::Fields()) {
        uint8_t* at = bytes.data() + field.Offset;
        std::visit(
            [&](auto member) {
                const auto& value = record.*member;
                using T = std::remove_cvref_t<decltype(value)>;
                if constexpr (std::is_same_v<T, std::string>) {
                    EncodeString(field, value, at);
                } else if constexpr (std::is_same_v<T, int32_t>) {
                    WriteInt32Le(at, value);
                } else {
                    // Serves both bool and uint8_t; a bool becomes 0 or 1.
                    at[0] = static_cast<uint8_t>(value);
                }
            },
            field.Member);
    }
}

// The template bodies live in this source file, so other files can link only to the types
// instantiated here. A new record type needs its table, its Fields specialization and a line
// below.
#define SS_INSTANTIATE_RECORD(Record)                               \
    template Record DecodeRecord<Record>(std::span<const uint8_t>); \
    template void EncodeRecord<Record>(const Record&, std::span<uint8_t>);
SS_INSTANTIATE_RECORD(PackageHeader)
SS_INSTANTIATE_RECORD(ItemRecord)
SS_INSTANTIATE_RECORD(MelodyRecord)
SS_INSTANTIATE_RECORD(MaskRecord)
SS_INSTANTIATE_RECORD(EnterSoundRecord)
#undef SS_INSTANTIATE_RECORD

std::optional<StringBlock> DecodeStringBlock(std::span<const uint8_t> bytes) {
    StringBlock block;
    size_t at = 0;
    for (auto& text : block.Strings) {
        // `at` never passes the end, so this unsigned subtraction cannot wrap around; testing at +
        // length against the size would need its own overflow care.
        if (bytes.size() - at < 2) {
            return std::nullopt;
        }
        // The length is two bytes, low one first: 2C 01 means 300 characters.
        const size_t length = bytes[at] | size_t{bytes[at + 1]} << 8;
        at += 2;
        if (bytes.size() - at < length) {
            // A single short text rejects the whole block, so a caller never sees it half filled.
            return std::nullopt;
        }
        text.assign(reinterpret_cast<const char*>(bytes.data() + at), length);
        at += length;
    }
    // Bytes after the last text are ignored, so a longer block still decodes.
    return block;
}

std::string EncodeStringBlock(const StringBlock& strings) {
    std::string out;
    // The order must match the block's array order, because an entry carries no name or index.
    // Empty texts still take their two length bytes; leaving one out would shift the texts after
    // it.
    for (int i = 0; i < kStringCount; ++i) {
        const std::string& text = strings.Strings[i];
        // 65535 is the most that the two length bytes can express; a longer text would be stored
        // with a wrapped length and spoil what follows.
        if (text.size() > 0xFFFF) {
            throw std::length_error(StringName(i) + " is longer than 65535 characters");
        }
        out.push_back(static_cast<char>(text.size() & 0xFF));
        out.push_back(static_cast<char>(text.size() >> 8));
        out += text;
    }
    return out;
}

// Gives readable names for messages, such as the length error above.
std::string StringName(int index) {
    switch (index) {
        case StringBlock::kSaverName:
            return "SaverName";
        case StringBlock::kAboutText:
            return "AboutText";
        case StringBlock::kWebsiteUrl:
            return "WebsiteUrl";
        case StringBlock::kF1Url:
            return "F1Url";
        case StringBlock::kExitUrl:
            return "ExitUrl";
        case StringBlock::kWebBannerUrl:
            return "WebBannerUrl";
        case StringBlock::kExitBannerUrl:
            return "ExitBannerUrl";
        case StringBlock::kDefaultEffects:
            return "DefaultEffects";
        case StringBlock::kUiStringTableText:
            return "UiStringTableText";
        default:
            // Unnamed texts are numbered from one, so an unnamed index 11 would read String12. An
            // index outside the block also ends up here instead of failing.
            return "String" + std::to_string(index + 1);
    }
}

}  // namespace ss
