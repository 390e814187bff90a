// The content package appended to the player's executable: trailer, header,
// string block and the four record tables, as they are held in memory.
// The byte layout lives in package_codec.cpp; everything else sees only these types.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace ss {

inline constexpr char kPackageMagic[] = "VOZEdorore";
inline constexpr int kMagicSize = 10;
inline constexpr int kHeaderSize = 220;
inline constexpr int kTrailerSize = kHeaderSize + kMagicSize;
inline constexpr int kItemRecordSize = 840;
inline constexpr int kMelodyRecordSize = 840;
inline constexpr int kMaskRecordSize = 16;
inline constexpr int kEnterSoundRecordSize = 20;
inline constexpr int kStringCount = 18;

// A 24-bit colour, red in the low byte; 0x1FFFFFFF means "no colour".
using Color = int32_t;
inline constexpr Color kNoColor = 0x1FFFFFFF;

// Header fields by name. Fields named Default* hold the package default of a user
// setting; the settings in effect are settings/user_settings.h's own.
struct PackageHeader {
    int32_t TotalSize = 0;
    int32_t FileSizeSlot = 0;
    int32_t ItemCount = 0;
    int32_t MelodyCount = 0;
    int32_t MaskCount = 0;
    int32_t DefaultSeconds = 0;
    int32_t DefaultDisplayOrder = 0;
    int32_t ItemSectionSize = 0;
    int32_t BackgroundPackedSize = 0;
    int32_t BackgroundUnpackedSize = 0;
    int32_t MaskSectionSize = 0;
    int32_t PreviewImageSize = 0;
    int32_t MelodySectionSize = 0;
    int32_t WebBannerSize = 0;
    int32_t FlashOcxSize = 0;
    int32_t ExitBannerPackedSize = 0;
    int32_t ExitBannerUnpackedSize = 0;
    int32_t LogoUnpackedSize = 0;
    int32_t LogoPackedSize = 0;
    int32_t EnterSoundSectionSize = 0;
    int32_t EnterSoundCount = 0;
    Color BackgroundColor = 0;
    Color BackgroundColor2 = 0;
    int32_t BackgroundPattern = 1;
    int32_t BackgroundPictureMode = 0;
    bool BackgroundFromDesktop = false;
    bool RandomBackgroundColors = false;
    bool RandomBackgroundPattern = false;
    bool RepaintBackgroundPerItem = false;
    int32_t DefaultStretch = 0;
    bool DefaultLoop = false;
    bool DefaultMute = false;
    bool DefaultShuffleMelody = false;
    bool DefaultDesktopStart = false;
    bool IntroItem = false;
    bool MuteVideoSound = false;
    bool AllowCustomPlaylist = false;
    bool DefaultPlayOneRandom = false;
    bool DefaultExitMouseMove = false;
    bool DefaultExitMouseButton = false;
    bool DefaultExitKeyboard = false;
    bool DefaultExitESC = false;
    bool DefaultDisableTwoMonitors = false;
    bool AllowWallpaperKey = false;
    bool HideGeneralTab = false;
    bool HidePositionTab = false;
    bool HideEffectsTab = false;
    bool HideSoundTab = false;
    bool HideBehaviorTab = false;
    int32_t DefaultEffectSpeed = 0;
    std::string BackgroundExt;
    std::string ExitBannerExt;
    std::string LogoExt;
    int32_t LogoAnchor = 0;
    int32_t LogoOffsetX = 0;
    int32_t LogoOffsetY = 0;
    Color LogoTransparentColor = kNoColor;
    bool AllowExeMode = false;
};

struct ItemRecord {
    int32_t ChunkOffset = 0;
    int32_t UnpackedSize = 0;
    int32_t PackedSize = 0;
    std::string Extension;
    int32_t CaptionAnchor = 0;
    Color CaptionColor = 0;
    int32_t CaptionOffsetX = 0;
    int32_t CaptionOffsetY = 0;
    Color CaptionBackColor = 0;
    std::string CaptionFontName;
    int32_t CaptionFontStyle = 0;
    int32_t CaptionFontSize = 0;
    std::string CaptionText;
    int32_t CaptionTransparent = 0;
    int32_t CaptionMultiLine = 0;
    int32_t CaptionShadow = 0;
    int32_t Duration = 0;
    int32_t Stretch = -1;
    int32_t MaskIndex = -1;
    int32_t EnterSoundIndex = -1;
    int32_t ImageFlags = 0;
    std::string Effects;  // effect selection: one character per effect number
    int32_t EffectSpeed = -1;
};

struct MelodyRecord {
    int32_t ChunkOffset = 0;  // relative to the start of the melody section
    int32_t UnpackedSize = 0;
    int32_t PackedSize = 0;
    std::string Extension;
};

struct MaskRecord {
    int32_t ChunkOffset = 0;
    int32_t UnpackedSize = 0;
    int32_t PackedSize = 0;
    uint8_t MaskFormat = 0;  // 0 BMP, 1 PNG, other GIF
};

struct EnterSoundRecord {
    int32_t ChunkOffset = 0;
    int32_t UnpackedSize = 0;
    int32_t PackedSize = 0;
    std::string Extension;
};

// The 18 strings of the string block, by position; unnamed ones are kept so a
// package can be rewritten unchanged.
struct StringBlock {
    std::array<std::string, kStringCount> Strings;

    enum Index : int {
        kSaverName = 0,
        kAboutText = 1,
        kWebsiteUrl = 2,
        kF1Url = 10,
        kExitUrl = 11,
        kWebBannerUrl = 12,
        kExitBannerUrl = 13,
        kDefaultEffects = 16,
        kUiStringTableText = 17,
    };

    const std::string& SaverName() const { return Strings[kSaverName]; }
    const std::string& AboutText() const { return Strings[kAboutText]; }
    const std::string& WebsiteUrl() const { return Strings[kWebsiteUrl]; }
    const std::string& F1Url() const { return Strings[kF1Url]; }
    const std::string& ExitUrl() const { return Strings[kExitUrl]; }
    const std::string& WebBannerUrl() const { return Strings[kWebBannerUrl]; }
    const std::string& ExitBannerUrl() const { return Strings[kExitBannerUrl]; }
    const std::string& DefaultEffects() const { return Strings[kDefaultEffects]; }
    const std::string& UiStringTableText() const { return Strings[kUiStringTableText]; }
};

}  // namespace ss
