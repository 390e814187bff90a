#include "settings/user_settings.h"

#include <optional>
#include <variant>

namespace ss {
namespace {

// One setting: where it lives in StoredSettings and, when the package carries
// its default, in the header.
template <typename T>
struct Field {
    T StoredSettings::*stored;
    T PackageHeader::*header;
};

struct SettingEntry {
    const char* name;
    std::variant<Field<int32_t>, Field<bool>, Field<std::string>> field;
};

// The order in which the values are read and written.
const SettingEntry kSettings[] = {
    {"Seconds", Field<int32_t>{&StoredSettings::Seconds, &PackageHeader::DefaultSeconds}},
    {"Stretch", Field<int32_t>{&StoredSettings::Stretch, &PackageHeader::DefaultStretch}},
    {"DisplayOrder", Field<int32_t>{&StoredSettings::DisplayOrder, &PackageHeader::DefaultDisplayOrder}},
    {"DesktopStart", Field<bool>{&StoredSettings::DesktopStart, &PackageHeader::DefaultDesktopStart}},
    {"Loop", Field<bool>{&StoredSettings::Loop, &PackageHeader::DefaultLoop}},
    {"Mute", Field<bool>{&StoredSettings::Mute, &PackageHeader::DefaultMute}},
    {"ShuffleMelody", Field<bool>{&StoredSettings::ShuffleMelody, &PackageHeader::DefaultShuffleMelody}},
    {"Effect", Field<std::string>{&StoredSettings::Effect, nullptr}},
    {"EffectSpeed", Field<int32_t>{&StoredSettings::EffectSpeed, &PackageHeader::DefaultEffectSpeed}},
    {"PlayOneRandom", Field<bool>{&StoredSettings::PlayOneRandom, &PackageHeader::DefaultPlayOneRandom}},
    {"ExitMouseMove", Field<bool>{&StoredSettings::ExitMouseMove, &PackageHeader::DefaultExitMouseMove}},
    {"ExitMouseButton", Field<bool>{&StoredSettings::ExitMouseButton, &PackageHeader::DefaultExitMouseButton}},
    {"ExitKeyboard", Field<bool>{&StoredSettings::ExitKeyboard, &PackageHeader::DefaultExitKeyboard}},
    {"ExitESC", Field<bool>{&StoredSettings::ExitESC, &PackageHeader::DefaultExitESC}},
    {"UseCustomPlaylist", Field<bool>{&StoredSettings::UseCustomPlaylist, nullptr}},
    {"DisableTwoMonitors",
     Field<bool>{&StoredSettings::DisableTwoMonitors, &PackageHeader::DefaultDisableTwoMonitors}},
};

RegistryType StoredType(int32_t) { return RegistryType::Number; }
RegistryType StoredType(bool) { return RegistryType::Number; }
RegistryType StoredType(const std::string&) { return RegistryType::String; }

// Numbers are 32-bit registry numbers; a negative setting keeps its bits.
void FromStored(const RegistryValue& value, int32_t& setting) { setting = static_cast<int32_t>(value.Number); }
void FromStored(const RegistryValue& value, bool& setting) { setting = value.Number != 0; }
void FromStored(const RegistryValue& value, std::string& setting) { setting = value.Bytes; }

RegistryValue ToStored(int32_t setting) { return RegistryValue::FromNumber(static_cast<uint32_t>(setting)); }
RegistryValue ToStored(bool setting) { return RegistryValue::FromNumber(setting ? 1 : 0); }
RegistryValue ToStored(const std::string& setting) { return RegistryValue::FromString(setting); }

}  // namespace

SettingsTypeError::SettingsTypeError(const std::string& keyPath, const std::string& valueName)
    : std::runtime_error("The value \"" + valueName + "\" under \"" + keyPath + "\" has the wrong type"),
      valueName_(valueName) {}

std::string SettingsKeyPath(const std::string& saverName) { return "\\Software\\Quorvane\\" + saverName; }

std::string PlaylistKeyPath(const std::string& saverName) { return SettingsKeyPath(saverName) + "\\PlayList"; }

StoredSettings EffectiveSettings(const PackageHeader& header, const std::string& effectSelection,
                                 bool useCustomPlaylist) {
    StoredSettings settings;
    for (const SettingEntry& entry : kSettings) {
        std::visit(
            [&](const auto& field) {
                if (field.header) settings.*field.stored = header.*field.header;
            },
            entry.field);
    }
    settings.Effect = effectSelection;
    settings.UseCustomPlaylist = useCustomPlaylist;
    return settings;
}

void ApplySettings(const StoredSettings& settings, PackageHeader& header, std::string& effectSelection,
                   bool& useCustomPlaylist) {
    for (const SettingEntry& entry : kSettings) {
        std::visit(
            [&](const auto& field) {
                if (field.header) header.*field.header = settings.*field.stored;
            },
            entry.field);
    }
    effectSelection = settings.Effect;
    useCustomPlaylist = settings.UseCustomPlaylist;
}

StoredSettings ReadStoredSettings(const Registry& registry, const std::string& saverName,
                                  StoredSettings defaults) {
    const std::string keyPath = SettingsKeyPath(saverName);
    const RegistryTree tree = registry.Load();
    if (!tree.KeyExists(keyPath)) return defaults;
    for (const SettingEntry& entry : kSettings) {
        std::optional<RegistryValue> value = tree.Read(keyPath, entry.name);
        if (!value) continue;
        std::visit(
            [&](const auto& field) {
                auto& setting = defaults.*field.stored;
                if (value->Type != StoredType(setting)) throw SettingsTypeError(keyPath, entry.name);
                FromStored(*value, setting);
            },
            entry.field);
    }
    return defaults;
}

void ReadUserSettings(const Registry& registry, const std::string& saverName, PackageHeader& header,
                      std::string& effectSelection, bool& useCustomPlaylist) {
    StoredSettings settings = ReadStoredSettings(
        registry, saverName, EffectiveSettings(header, effectSelection, useCustomPlaylist));
    ApplySettings(settings, header, effectSelection, useCustomPlaylist);
}

void ForcePresentationExitSettings(PackageHeader& header) {
    header.DefaultExitMouseMove = false;
    header.DefaultExitMouseButton = false;
    header.DefaultExitKeyboard = false;
    header.DefaultExitESC = true;
}

void WriteUserSettings(Registry& registry, const std::string& saverName, const StoredSettings& settings) {
    const std::string keyPath = SettingsKeyPath(saverName);
    registry.Modify([&](RegistryTree& tree) {
        tree.CreateKey(keyPath);
        for (const SettingEntry& entry : kSettings) {
            std::visit([&](const auto& field) { tree.Write(keyPath, entry.name, ToStored(settings.*field.stored)); },
                       entry.field);
        }
    });
}

int32_t StretchCode(int32_t sizeCode, int32_t positionCode) {
    bool keepsPosition = sizeCode == 2 || sizeCode == 4;
    return keepsPosition ? sizeCode + positionCode : sizeCode;
}

}  // namespace ss
