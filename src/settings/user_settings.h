// The user's settings of one screen saver: sixteen registry values under a
// key named after the saver, each overriding a default carried in the package.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

#include "package/package_reader.h"
#include "platform/registry.h"

namespace ss {

// A stored value has another type than its setting (say, a string for "Seconds").
class SettingsTypeError : public std::runtime_error {
public:
    SettingsTypeError(const std::string& keyPath, const std::string& valueName);
    const std::string& ValueName() const { return valueName_; }

private:
    std::string valueName_;
};

// The sixteen settings in effect, by their registry value names: the package
// defaults with the stored values read over them. The package itself keeps its
// defaults; everyone reads the settings from here.
struct Settings {
    int32_t Seconds = 0;
    int32_t Stretch = 0;
    int32_t DisplayOrder = 0;
    bool DesktopStart = false;
    bool Loop = false;
    bool Mute = false;
    bool ShuffleMelody = false;
    std::string Effect;
    int32_t EffectSpeed = 0;
    bool PlayOneRandom = false;
    bool ExitMouseMove = false;
    bool ExitMouseButton = false;
    bool ExitKeyboard = false;
    bool ExitESC = false;
    bool UseCustomPlaylist = false;
    bool DisableTwoMonitors = false;

    bool operator==(const Settings&) const = default;
};

// "\Software\Quorvane\" + saverName; the playlist lives in its "PlayList" subkey.
std::string SettingsKeyPath(const std::string& saverName);
std::string PlaylistKeyPath(const std::string& saverName);

// The settings as the package sets them: its Default* header fields and its
// default effect selection; "UseCustomPlaylist" is off.
Settings DefaultSettings(const Package& package);

// Each stored value replaces its counterpart in `defaults`; a missing key or
// value keeps the default. Throws SettingsTypeError for a value of the wrong
// type and RegistryError when the store cannot be read.
Settings ReadStoredSettings(const Registry& registry, const std::string& saverName,
                            Settings defaults);

// The package's defaults with the values stored under its saver name read over them.
Settings ReadUserSettings(const Registry& registry, const Package& package);

// A presentation can only be ended by Esc; these values are never saved.
void ForcePresentationExitSettings(Settings& settings);

// Creates the key when missing and writes all sixteen values in their fixed
// order, as one save. Throws RegistryError when the store cannot be written.
void WriteUserSettings(Registry& registry, const std::string& saverName, const Settings& settings);

// The "Stretch" value for the size code (0 resize to fit, 1 stretch, 2 unchanged
// size, 4 resize only if too big) and position code (0 centred, 1 random); the
// position only counts for the sizes that keep a picture smaller than the screen.
int32_t StretchCode(int32_t sizeCode, int32_t positionCode);

}  // namespace ss
