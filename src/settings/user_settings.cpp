/*
 * Moves the saver's settings between the package, the Settings structure and the registry. One
 * table, kSettings, pairs each value name with a member of Settings and the source of its default;
 * building defaults, reading and writing each loop over it. Reading lays the stored values over
 * the defaults, and the overloads of StoredType, FromStored and ToStored pick the conversion by
 * the member's type.
 */
#include "settings/user_settings.h"

#include <optional>
#include <variant>

namespace ss {
namespace {

// Where the package carries a setting's default.
template <auto Member>
auto FromHeader(const Package& package) {
    // The return type follows the header member and has to match the Field it is put in, so a
    // member of another type does not compile.
    return package.Header.*Member;
}
template <StringBlock::Index Index>
std::string FromStrings(const Package& package) {
    return package.Strings.Strings[Index];
}

// One setting: its member of Settings and where its default comes from; without
// one in the package the default is the member's initial value.
template <typename T>
struct Field {
    T Settings::*Setting;
    T (*PackageDefault)(const Package&);
};

// The variant records the setting's type, and std::visit hands the loops a Field of that type. A
// new setting of one of these types therefore needs only its member in Settings and a row in the
// table.
struct SettingEntry {
    const char* Name;
    std::variant<Field<int32_t>, Field<bool>, Field<std::string>> Slot;
};

// Every setting once, in the order in which the values are read and written.
const SettingEntry kSettings[] = {
    {"Seconds", Field<int32_t>{&Settings::Seconds, FromHeader<&PackageHeader::DefaultSeconds>}},
    {"Stretch", Field<int32_t>{&Settings::Stretch, FromHeader<&PackageHeader::DefaultStretch>}},
    {"DisplayOrder",
     Field<int32_t>{&Settings::DisplayOrder, FromHeader<&PackageHeader::DefaultDisplayOrder>}},
    {"DesktopStart",
     Field<bool>{&Settings::DesktopStart, FromHeader<&PackageHeader::DefaultDesktopStart>}},
    {"Loop", Field<bool>{&Settings::Loop, FromHeader<&PackageHeader::DefaultLoop>}},
    {"Mute", Field<bool>{&Settings::Mute, FromHeader<&PackageHeader::DefaultMute>}},
    {"ShuffleMelody",
     Field<bool>{&Settings::ShuffleMelody, FromHeader<&PackageHeader::DefaultShuffleMelody>}},
    {"Effect", Field<std::string>{&Settings::Effect, FromStrings<StringBlock::kDefaultEffects>}},
    {"EffectSpeed",
     Field<int32_t>{&Settings::EffectSpeed, FromHeader<&PackageHeader::DefaultEffectSpeed>}},
    {"PlayOneRandom",
     Field<bool>{&Settings::PlayOneRandom, FromHeader<&PackageHeader::DefaultPlayOneRandom>}},
    {"ExitMouseMove",
     Field<bool>{&Settings::ExitMouseMove, FromHeader<&PackageHeader::DefaultExitMouseMove>}},
    {"ExitMouseButton",
     Field<bool>{&Settings::ExitMouseButton, FromHeader<&PackageHeader::DefaultExitMouseButton>}},
    {"ExitKeyboard",
     Field<bool>{&Settings::ExitKeyboard, FromHeader<&PackageHeader::DefaultExitKeyboard>}},
    {"ExitESC", Field<bool>{&Settings::ExitESC, FromHeader<&PackageHeader::DefaultExitESC>}},
    {"UseCustomPlaylist", Field<bool>{&Settings::UseCustomPlaylist, nullptr}},
    {"DisableTwoMonitors", Field<bool>{&Settings::DisableTwoMonitors,
                                       FromHeader<&PackageHeader::DefaultDisableTwoMonitors>}},
};

RegistryType StoredType(int32_t) { return RegistryType::Number; }
RegistryType StoredType(bool) { return RegistryType::Number; }
RegistryType StoredType(const std::string&) { return RegistryType::String; }

// Numbers are 32-bit registry numbers; a negative setting keeps its bits.
void FromStored(const RegistryValue& value, int32_t& setting) {
    // For example, -1 is stored as 0xFFFFFFFF and read back as -1.
    setting = static_cast<int32_t>(value.Number);
}
// Any nonzero number counts as true, though ToStored writes only 0 and 1.
void FromStored(const RegistryValue& value, bool& setting) { setting = value.Number != 0; }
void FromStored(const RegistryValue& value, std::string& setting) { setting = value.Bytes; }

RegistryValue ToStored(int32_t setting) {
    return RegistryValue::FromNumber(static_cast<uint32_t>(setting));
}
RegistryValue ToStored(bool setting) { return RegistryValue::FromNumber(setting ? 1 : 0); }
RegistryValue ToStored(const std::string& setting) { return RegistryValue::FromString(setting); }

}  // namespace

SettingsTypeError::SettingsTypeError(const std::string& keyPath, const std::string& valueName)
    : std::runtime_error("The value \"" + valueName + "\" under \"" + keyPath +
                         "\" has the wrong type"),
      valueName_(valueName) {}

std::string SettingsKeyPath(const std::string& saverName) {
    return "\\Software\\Quorvane\\" + saverName;
}

// A subkey of the settings key, so the playlist's numbered values do not mix with the setting
// names.
std::string PlaylistKeyPath(const std::string& saverName) {
    return SettingsKeyPath(saverName) + "\\PlayList";
}

Settings DefaultSettings(const Package& package) {
    Settings settings;
    for (const SettingEntry& entry : kSettings) {
        std::visit(
            [&](const auto& field) {
                // A setting with no package default, such as UseCustomPlaylist, keeps its initial
                // value from Settings.
                if (field.PackageDefault) settings.*field.Setting = field.PackageDefault(package);
            },
            entry.Slot);
    }
    return settings;
}

// `defaults` is taken by value and serves as the working copy, so a throw midway leaves the
// caller's settings untouched. The values all come from one loaded tree.
Settings ReadStoredSettings(const Registry& registry, const std::string& saverName,
                            Settings defaults) {
    const std::string keyPath = SettingsKeyPath(saverName);
    const RegistryTree tree = registry.Load();
    if (!tree.KeyExists(keyPath)) return defaults;
    for (const SettingEntry& entry : kSettings) {
        std::optional<RegistryValue> value = tree.Read(keyPath, entry.Name);
        // A missing value keeps its default, so the key may hold only some of the settings.
        if (!value) continue;
        std::visit(
            [&](const auto& field) {
                auto& setting = defaults.*field.Setting;
                // Checked before converting: a string under a number's name ends the whole reading
                // with SettingsTypeError instead of falling back to the default.
                if (value->Type != StoredType(setting))
                    throw SettingsTypeError(keyPath, entry.Name);
                FromStored(*value, setting);
            },
            entry.Slot);
    }
    return defaults;
}

Settings ReadUserSettings(const Registry& registry, const Package& package) {
    return ReadStoredSettings(registry, package.Strings.SaverName(), DefaultSettings(package));
}

// Leaves ESC as the only one of these four exits enabled. Only the passed structure changes; the
// registry keeps the user's choice unless the result is written.
void ForcePresentationExitSettings(Settings& settings) {
    settings.ExitMouseMove = false;
    settings.ExitMouseButton = false;
    settings.ExitKeyboard = false;
    settings.ExitESC = true;
}

// Writes every setting, also those equal to their defaults, so from then on the stored values win
// over changed package defaults. One Modify call holds all the writes, and nothing it throws is
// caught here.
void WriteUserSettings(Registry& registry, const std::string& saverName, const Settings& settings) {
    const std::string keyPath = SettingsKeyPath(saverName);
    registry.Modify([&](RegistryTree& tree) {
        tree.CreateKey(keyPath);
        for (const SettingEntry& entry : kSettings) {
            std::visit(
                [&](const auto& field) {
                    tree.Write(keyPath, entry.Name, ToStored(settings.*field.Setting));
                },
                entry.Slot);
        }
    });
}

// The position is added only to size codes 2 and 4: (2, 1) gives 3 and (4, 1) gives 5, while (1,
// 1) stays 1. A position above 1 would run into another size code, as (2, 2) gives 4.
int32_t StretchCode(int32_t sizeCode, int32_t positionCode) {
    bool keepsPosition = sizeCode == 2 || sizeCode == 4;
    return keepsPosition ? sizeCode + positionCode : sizeCode;
}

}  // namespace ss
