/*
 * Checks how a saver's settings are formed and kept. DefaultSettings takes them from the package,
 * ReadUserSettings lays the stored values over those defaults, and WriteUserSettings puts a whole
 * set back under the saver's own key. The first tests follow single values along this path, with
 * their types, order and key names. The later ones break a save off by an exit before the rename,
 * by a kill at a random moment or by a failing disk, and expect a store that still reads with one
 * complete set of settings.
 */
#include "settings/user_settings.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "support/registry_writes.h"
#include "support/rename_hook.h"
#include "support/small_disk.h"
#include "support/temp_config_folder.h"

namespace ss {
namespace {

using test::TempConfigFolder;

// The order in which a saver's values must stand in the serialized store.
const char* const kValueOrder[] = {
    "Seconds",      "Stretch",       "DisplayOrder",      "DesktopStart",
    "Loop",         "Mute",          "ShuffleMelody",     "Effect",
    "EffectSpeed",  "PlayOneRandom", "ExitMouseMove",     "ExitMouseButton",
    "ExitKeyboard", "ExitESC",       "UseCustomPlaylist", "DisableTwoMonitors",
};

// The name "Demo" matters as much as the numbers: it selects the key that ReadUserSettings looks
// in, so tests store their values under SettingsKeyPath("Demo").
Package PackageWithDefaults() {
    Package package;
    package.Strings.Strings[StringBlock::kSaverName] = "Demo";
    package.Strings.Strings[StringBlock::kDefaultEffects] = "\x02\x03";
    PackageHeader& header = package.Header;
    header.DefaultSeconds = 5;
    header.DefaultStretch = 4;
    header.DefaultDisplayOrder = 1;
    header.DefaultLoop = true;
    header.DefaultExitMouseMove = true;
    header.DefaultExitKeyboard = true;
    header.DefaultEffectSpeed = 7;
    return package;
}

// Every setting different from PackageWithDefaults().
Settings ChangedSettings() {
    Settings settings;
    settings.Seconds = 60;
    settings.Stretch = 3;
    settings.DisplayOrder = 2;
    settings.DesktopStart = true;
    settings.Loop = false;
    settings.Mute = true;
    settings.ShuffleMelody = true;
    // Starts with an unprintable byte, so writing and reading back also covers bytes that are not
    // plain text.
    settings.Effect = "\x01\x40\x78";
    settings.EffectSpeed = 10;
    settings.PlayOneRandom = true;
    settings.ExitMouseMove = false;
    settings.ExitMouseButton = true;
    settings.ExitKeyboard = false;
    settings.ExitESC = true;
    settings.UseCustomPlaylist = true;
    settings.DisableTwoMonitors = true;
    return settings;
}

// The settings in force for the package, starting as its defaults. The package has to be declared
// first, because the settings are initialized from it.
struct Effective {
    const Package package = PackageWithDefaults();
    Settings settings = DefaultSettings(package);

    // The assignment takes place only when the read returns. If it throws, the settings keep the
    // values they had.
    void ReadFrom(const Registry& registry) { settings = ReadUserSettings(registry, package); }
};

class UserSettingsTest : public ::testing::Test {
protected:
    // Declared before the registry, so the store is opened inside the temporary folder and the
    // folder outlives it.
    TempConfigFolder folder_;
    Registry registry_ = Registry::CurrentUser();
};

// Each setting takes its default from its own field of the package, "Effect"
// from the string block; the user's own playlist is never a package default.
TEST(DefaultSettingsTest, EverySettingComesFromItsOwnPackageDefault) {
    const Settings wanted = ChangedSettings();
    Package package;
    PackageHeader& header = package.Header;
    header.DefaultSeconds = wanted.Seconds;
    header.DefaultStretch = wanted.Stretch;
    header.DefaultDisplayOrder = wanted.DisplayOrder;
    header.DefaultDesktopStart = wanted.DesktopStart;
    header.DefaultLoop = wanted.Loop;
    header.DefaultMute = wanted.Mute;
    header.DefaultShuffleMelody = wanted.ShuffleMelody;
    package.Strings.Strings[StringBlock::kDefaultEffects] = wanted.Effect;
    header.DefaultEffectSpeed = wanted.EffectSpeed;
    header.DefaultPlayOneRandom = wanted.PlayOneRandom;
    header.DefaultExitMouseMove = wanted.ExitMouseMove;
    header.DefaultExitMouseButton = wanted.ExitMouseButton;
    header.DefaultExitKeyboard = wanted.ExitKeyboard;
    header.DefaultExitESC = wanted.ExitESC;
    header.DefaultDisableTwoMonitors = wanted.DisableTwoMonitors;
    // Permission to use an own playlist is not a choice to use it, so UseCustomPlaylist is still
    // expected to be false.
    header.AllowCustomPlaylist = true;

    Settings expected = wanted;
    expected.UseCustomPlaylist = false;
    EXPECT_EQ(DefaultSettings(package), expected);
}

TEST(PresentationSettingsTest, OnlyEscEndsAPresentationAndNothingElseChanges) {
    Settings settings = ChangedSettings();
    // All four exit settings start as the opposite of what a presentation needs, so each one has
    // to be changed by the call and none can pass by chance.
    settings.ExitMouseMove = settings.ExitMouseButton = settings.ExitKeyboard = true;
    settings.ExitESC = false;

    ForcePresentationExitSettings(settings);

    Settings expected = ChangedSettings();
    expected.ExitMouseMove = expected.ExitMouseButton = expected.ExitKeyboard = false;
    expected.ExitESC = true;
    EXPECT_EQ(settings, expected);
}

TEST_F(UserSettingsTest, WithoutAKeyEverySettingIsThePackageDefault) {
    // Another saver's key makes sure that the store exists, so this covers a missing key and not a
    // missing file.
    test::WriteNumber(registry_, SettingsKeyPath("Another Saver"), "Seconds", 30);
    Effective effective;
    const Settings before = effective.settings;

    effective.ReadFrom(registry_);

    EXPECT_EQ(effective.settings, before);
    EXPECT_FALSE(registry_.KeyExists(SettingsKeyPath("Demo"))) << "reading must not create the key";
}

TEST_F(UserSettingsTest, OneStoredValueReplacesOnlyItsSetting) {
    // The path is spelled out instead of taken from SettingsKeyPath, so a change of the key's
    // place would fail here and not go unnoticed on both sides.
    test::WriteNumber(registry_, "\\Software\\Quorvane\\Demo", "Seconds", 12);
    Effective effective;
    Settings expected = effective.settings;
    expected.Seconds = 12;

    effective.ReadFrom(registry_);

    EXPECT_EQ(effective.settings, expected);
}

TEST_F(UserSettingsTest, StoredValuesOverrideTheDefaultsTheyLiveIn) {
    registry_.Modify([](RegistryTree& tree) {
        tree.Write(SettingsKeyPath("Demo"), "DisableTwoMonitors", RegistryValue::FromNumber(1));
        tree.Write(SettingsKeyPath("Demo"), "ExitKeyboard", RegistryValue::FromNumber(0));
        tree.Write(SettingsKeyPath("Demo"), "Mute",
                   RegistryValue::FromNumber(0x100));  // any non-zero is true
        // All 32 bits set read back as the signed value -1.
        tree.Write(SettingsKeyPath("Demo"), "EffectSpeed", RegistryValue::FromNumber(0xFFFFFFFF));
        // A stored empty string counts as a value and replaces the default effects; only an absent
        // value leaves the default.
        tree.Write(SettingsKeyPath("Demo"), "Effect", RegistryValue::FromString(""));
        tree.Write(SettingsKeyPath("Demo"), "UseCustomPlaylist", RegistryValue::FromNumber(1));
    });
    Effective effective;

    effective.ReadFrom(registry_);

    EXPECT_TRUE(effective.settings.DisableTwoMonitors);
    EXPECT_FALSE(effective.settings.ExitKeyboard);
    EXPECT_TRUE(effective.settings.Mute);
    EXPECT_EQ(effective.settings.EffectSpeed, -1);
    EXPECT_EQ(effective.settings.Effect, "");
    EXPECT_TRUE(effective.settings.UseCustomPlaylist);
    // Seconds was not stored, so it is still the package's 5.
    EXPECT_EQ(effective.settings.Seconds, 5);
}

TEST_F(UserSettingsTest, AValueOfTheWrongTypeFailsTheRead) {
    struct Case {
        const char* name;
        RegistryValue stored;
    };
    // None of these is converted, not even the text "12" for a number. The binary value is given
    // its length of 4, since its zero bytes would otherwise cut the string short.
    const Case cases[] = {
        {"Seconds", RegistryValue::FromString("12")},
        {"Loop", RegistryValue::FromString("1")},
        {"Effect", RegistryValue::FromNumber(5)},
        {"DisableTwoMonitors", RegistryValue::FromBinary(std::string("\x01\0\0\0", 4))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the wrong value of an earlier case would still be stored, and the read
        // could fail on that one instead.
        test::DeleteKey(registry_, SettingsKeyPath("Demo"));
        registry_.Modify(
            [&](RegistryTree& tree) { tree.Write(SettingsKeyPath("Demo"), c.name, c.stored); });
        Effective effective;
        const Settings before = effective.settings;

        // Caught by hand because the error also has to name the value that failed.
        try {
            effective.ReadFrom(registry_);
            ADD_FAILURE() << "accepted";
        } catch (const SettingsTypeError& error) {
            EXPECT_EQ(error.ValueName(), c.name);
        }
        EXPECT_EQ(effective.settings, before) << "a failed read leaves the defaults";
        EXPECT_EQ(registry_.Read(SettingsKeyPath("Demo"), c.name), c.stored)
            << "the value stays stored";
    }
}

TEST_F(UserSettingsTest, WrittenSettingsReadBackAndFormTheWholeKeyInOrder) {
    WriteUserSettings(registry_, "Demo", ChangedSettings());

    Effective effective;
    effective.ReadFrom(registry_);
    EXPECT_EQ(effective.settings, ChangedSettings());

    const std::string text = registry_.Load().Serialize();
    size_t previous = text.find("[Software\\Quorvane\\Demo]");
    ASSERT_NE(previous, std::string::npos);
    for (const char* name : kValueOrder) {
        // The quotes and the equals sign keep "Effect" from being found inside "EffectSpeed".
        // Every name must stand after the one before it, and the first after the key's header.
        size_t at = text.find("\"" + std::string(name) + "\"=");
        ASSERT_NE(at, std::string::npos) << name;
        EXPECT_GT(at, previous) << name << " out of order";
        previous = at;
    }
}

TEST_F(UserSettingsTest, AnEmptySaverNameUsesTheVendorKeyItself) {
    // An empty name leaves a trailing backslash, yet the read below finds the values under the
    // path without backslashes at either end.
    EXPECT_EQ(SettingsKeyPath(""), "\\Software\\Quorvane\\");
    EXPECT_EQ(PlaylistKeyPath("Demo"), "\\Software\\Quorvane\\Demo\\PlayList");

    WriteUserSettings(registry_, "", ChangedSettings());

    EXPECT_EQ(registry_.Read("Software\\Quorvane", "Seconds"), RegistryValue::FromNumber(60));
}

TEST_F(UserSettingsTest, ASaveInterruptedBeforeTheReplaceKeepsThePreviousSettingsWhole) {
    WriteUserSettings(registry_, "Demo", ChangedSettings());
    Settings next = ChangedSettings();
    next.Seconds = 9;
    next.Effect = "\x11";

    // The statement runs in a child process, so neither the hook nor the exit reaches this one.
    // _exit skips destructors, which leaves the temporary file behind as a real interruption
    // would.
    EXPECT_EXIT(
        {
            test::SetBeforeRename([] { ::_exit(3); });
            WriteUserSettings(registry_, "Demo", next);
        },
        ::testing::ExitedWithCode(3), "");

    Effective effective;
    effective.ReadFrom(registry_);
    EXPECT_EQ(effective.settings, ChangedSettings());

    // The hook was set only in the child, so this save runs to its end.
    WriteUserSettings(registry_, "Demo", next);
    effective.ReadFrom(registry_);
    EXPECT_EQ(effective.settings, next) << "a stray temporary file does not block the next save";
}

std::string ReadFileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> FileNames(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // A directory is listed in no particular order, so names are sorted to make listings
    // comparable.
    std::sort(names.begin(), names.end());
    return names;
}

// Settings that tell save `number` from the one before it in values at the start,
// the middle and the end of the key.
Settings SaveNumber(int32_t number) {
    // SaveNumber(4) has Seconds 4, Effect "4" and DisableTwoMonitors true, SaveNumber(5) has 5,
    // "5" and false. A key mixed from the two equals neither.
    Settings settings = ChangedSettings();
    settings.Seconds = number;
    settings.Effect = std::to_string(number);
    settings.DisableTwoMonitors = number % 2 == 0;
    return settings;
}

// A process saving SaveNumber(stored + 1), SaveNumber(stored + 2), ... under its own
// saver name until it is killed; it writes each number to a pipe once its save returned.
struct SavingProcess {
    std::string saverName;
    int32_t stored = 0;  // the save the store is known to hold
    pid_t pid = -1;
    // The read end of the pipe on which the child reports.
    int done = -1;
    int32_t finished = 0;  // the last save it reported

    void Start() {
        int fds[2];
        ASSERT_EQ(::pipe2(fds, O_CLOEXEC), 0);
        pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(fds[0]);
            // The child must leave by _exit in every case. If it returned or let an exception out,
            // a second copy of the test would run on.
            try {
                Registry registry = Registry::CurrentUser();
                for (int32_t number = stored + 1;; ++number) {
                    WriteUserSettings(registry, saverName, SaveNumber(number));
                    // Reported only after the save returned, so a kill in between leaves a save
                    // that is in the store but not reported. So few bytes go into a pipe whole or
                    // not at all, never as half a number.
                    if (::write(fds[1], &number, sizeof number) != sizeof number) ::_exit(1);
                }
            } catch (const std::exception&) {
                ::_exit(2);
            }
        }
        ::close(fds[1]);
        // This side's write end is closed by now. If it stayed open, the reading in Kill() would
        // never see the end of the pipe and would hang; the next writer's child would inherit it
        // as well.
        done = fds[0];
        finished = stored;
    }

    // False when the process ended without finishing a save.
    bool ReadReport() {
        // Waits until a number arrives or the child's end of the pipe is closed.
        int32_t number = 0;
        if (::read(done, &number, sizeof number) != sizeof number) return false;
        finished = number;
        return true;
    }

    void Kill() {
        ::kill(pid, SIGKILL);
        // The child is awaited before the pipe is emptied, so no further report can come and the
        // loop below ends with the last finished save in `finished`.
        int status = 0;
        EXPECT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the saving process ended by itself with status " << status;
        while (ReadReport()) {
        }
        ::close(done);
    }
};

// Processes killed at any moment of a save leave a store that reads, with each
// saver's settings whole from its last finished save or the one it was making; two
// processes saving at once keep each other's keys.
TEST_F(UserSettingsTest, SavesKilledAtRandomMomentsLeaveTheOldOrTheNewSettings) {
    const Package package = PackageWithDefaults();
    SavingProcess writers[] = {{"Demo A"}, {"Demo B"}};
    // Save 0 gives both savers a known state before the first process starts.
    for (SavingProcess& writer : writers)
        WriteUserSettings(registry_, writer.saverName, SaveNumber(writer.stored));
    // A new seed for each run tries new moments; the trace prints it with a failure so that the
    // delays can be drawn again.
    const unsigned seed = std::random_device()();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    // A save takes a few milliseconds: the kill lands anywhere in one of the next ones.
    std::uniform_int_distribution<int> delayUs(0, 4000);

    for (int round = 0; round < 300; ++round) {
        for (SavingProcess& writer : writers) writer.Start();
        // Waiting for one report from each makes sure that both processes are saving before either
        // is killed.
        for (SavingProcess& writer : writers) ASSERT_TRUE(writer.ReadReport());
        // While the first saver is killed and its settings are read, the second is still saving. A
        // killed process must therefore neither block the other nor leave it a broken store.
        for (SavingProcess& writer : writers) {
            ::usleep(static_cast<useconds_t>(delayUs(random)));
            writer.Kill();
            Settings stored;
            try {
                stored = ReadStoredSettings(registry_, writer.saverName, DefaultSettings(package));
            } catch (const std::exception& error) {
                FAIL() << "round " << round << ": the store does not read: " << error.what();
            }
            // If the last report was 12, the store may hold 12, or 13 when the kill came after the
            // replace but before the report. It cannot hold 14, which is begun only after 13 was
            // reported. The next process goes on from the number found.
            writer.stored =
                stored == SaveNumber(writer.finished + 1) ? writer.finished + 1 : writer.finished;
            ASSERT_EQ(stored, SaveNumber(writer.stored))
                << "round " << round << ", " << writer.saverName << ": Seconds " << stored.Seconds
                << ", Effect " << stored.Effect << "; last finished save " << writer.finished;
        }
    }

    // One undisturbed save has to clear away what the killed ones left, so only the store and its
    // lock file remain.
    WriteUserSettings(registry_, "Demo A", SaveNumber(0));
    EXPECT_EQ(FileNames(folder_.Path()),
              (std::vector<std::string>{"registry.ini", "registry.ini.lock"}))
        << "the temporary files of killed saves stay behind";
}

// A save that cannot be written says why, and the settings saved before stay whole.
TEST(SettingsOnABrokenDisk, ASaveThatCannotBeWrittenNamesTheCauseAndKeepsTheOldFile) {
    const struct {
        const char* name;
        void (*breakDisk)(test::SmallDisk&);
        int error;
    } cases[] = {
        {"a full disk", [](test::SmallDisk& disk) { disk.FillSpace(); }, ENOSPC},
        {"a read-only disk", [](test::SmallDisk& disk) { ASSERT_TRUE(disk.MakeReadOnly()); },
         EROFS},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::SmallDisk disk;
        // Where the small disk cannot be mounted, the test is skipped with the reason and does not
        // fail.
        if (!disk.Mounted()) GTEST_SKIP() << disk.Problem();
        Registry registry(disk.Path() / "registry.ini");
        WriteUserSettings(registry, "Demo", ChangedSettings());
        // Names and bytes are recorded after a good save and before the disk is broken, as the
        // state the failed save must leave.
        const std::vector<std::string> files = FileNames(disk.Path());
        const std::string saved = ReadFileText(registry.File());
        c.breakDisk(disk);

        try {
            WriteUserSettings(registry, "Demo", SaveNumber(7));
            ADD_FAILURE() << "the save succeeded";
        } catch (const RegistryError& error) {
            // The message has to contain the system's own text for the expected error number.
            EXPECT_NE(std::string(error.what()).find(std::strerror(c.error)), std::string::npos)
                << error.what();
        }
        EXPECT_EQ(ReadFileText(registry.File()), saved);
        std::vector<std::string> after = FileNames(disk.Path());
        // "filler" belongs to the full disk and not to the save, so it is left out of the
        // comparison.
        std::erase(after, "filler");
        EXPECT_EQ(after, files) << "a temporary file stays behind";
        Effective effective;
        effective.ReadFrom(registry);
        EXPECT_EQ(effective.settings, ChangedSettings());
    }
}

TEST_F(UserSettingsTest, SavingKeepsOtherKeysOfTheStore) {
    // The playlist key lies below the saver's key, so a save that replaced Demo with everything
    // under it would lose this value.
    test::WriteString(registry_, PlaylistKeyPath("Demo"), "item0", "/music/a.ogg");
    test::WriteNumber(registry_, "Control Panel\\Desktop", "ScreenSaveUsePassword", 1);

    WriteUserSettings(registry_, "Demo", ChangedSettings());

    EXPECT_EQ(registry_.Read(PlaylistKeyPath("Demo"), "item0"),
              RegistryValue::FromString("/music/a.ogg"));
    EXPECT_EQ(registry_.Read("Control Panel\\Desktop", "ScreenSaveUsePassword"),
              RegistryValue::FromNumber(1));
}

TEST(StretchCodeTest, PositionCountsOnlyForSizesThatLeaveRoom) {
    struct Case {
        int32_t size;
        int32_t position;
        int32_t code;
    };
    // Position 1 adds one to sizes 2 and 4, giving 3 and 5, while sizes 0 and 1 keep their code
    // whatever the position.
    const Case cases[] = {
        {0, 0, 0}, {0, 1, 0}, {1, 0, 1}, {1, 1, 1}, {2, 0, 2}, {2, 1, 3}, {4, 0, 4}, {4, 1, 5},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StretchCode(c.size, c.position), c.code) << c.size << "," << c.position;
    }
}

}  // namespace
}  // namespace ss
