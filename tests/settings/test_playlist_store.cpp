// The user's own playlist in the store: the numbered values, the deletion that
// cuts a longer old list short, and empty entries for playback and editing.
#include "settings/playlist_store.h"

#include <gtest/gtest.h>
#include <fstream>

#include "settings/user_settings.h"
#include "support/temp_config_folder.h"

namespace ss {
namespace {

using Entries = std::vector<std::string>;

// Distinct paths numbered from 0: Paths(2) is /music/track0.mp3 and /music/track1.mp3.
Entries Paths(int count) {
    Entries entries;
    for (int i = 0; i < count; ++i) entries.push_back("/music/track" + std::to_string(i) + ".mp3");
    return entries;
}

// The stored value names under the playlist key, in the order the store keeps them.
std::vector<std::string> StoredNames(const Registry& registry) {
    std::vector<std::string> names;
    const RegistryTree tree = registry.Load();
    // Each name is looked up by itself, so a gap does not end the search as it does in
    // LoadPlaylist. Ten names are enough for the lists saved here, which have five entries at the
    // most.
    for (int i = 0; i < 10; ++i)
        if (tree.Read(PlaylistKeyPath("Saver"), "item" + std::to_string(i)))
            names.push_back("item" + std::to_string(i));
    return names;
}

TEST(PlaylistStore, FiveThenTwoThenFourEntries) {
    // Set up before the registry is opened, so that the store lies in the test's folder and not in
    // the user's own configuration.
    test::TempConfigFolder config;
    Registry registry = Registry::CurrentUser();
    SavePlaylist(registry, "Saver", Paths(5));
    EXPECT_EQ(LoadPlaylist(registry, "Saver"), Paths(5));

    // Saving two entries overwrites item0 and item1 and deletes item2, the first name past the new
    // end. The old item3 and item4 stay stored but are out of reach behind the gap.
    SavePlaylist(registry, "Saver", Paths(2));
    EXPECT_EQ(StoredNames(registry),
              (std::vector<std::string>{"item0", "item1", "item3", "item4"}));
    EXPECT_EQ(LoadPlaylist(registry, "Saver"), Paths(2)) << "reading stops at the gap";

    // Four entries fill the gap again, so the deletion of item4 is what keeps the last track of
    // the first list from coming back.
    SavePlaylist(registry, "Saver", Paths(4));
    EXPECT_EQ(StoredNames(registry),
              (std::vector<std::string>{"item0", "item1", "item2", "item3"}));
    EXPECT_EQ(LoadPlaylist(registry, "Saver"), Paths(4));
}

TEST(PlaylistStore, EmptyEntriesPlayAsMissingFilesAndAreNotEdited) {
    test::TempConfigFolder config;
    Registry registry = Registry::CurrentUser();
    // The empty entry is stored as a value of its own, so it is no gap: playback still reaches
    // item2, and only the list for editing drops it.
    SavePlaylist(registry, "Saver", {"/music/a.mp3", "", "/music/c.mp3"});
    EXPECT_EQ(LoadPlaylist(registry, "Saver"), (Entries{"/music/a.mp3", "", "/music/c.mp3"}));
    EXPECT_EQ(LoadPlaylistForEditing(registry, "Saver"), (Entries{"/music/a.mp3", "/music/c.mp3"}));
}

TEST(PlaylistStore, APathThatIsNotUtf8IsKeptByteForByte) {
    test::TempConfigFolder config;
    Registry registry = Registry::CurrentUser();
    // As a hand-edited store holds it: Latin-1 "café", escaped.
    std::filesystem::create_directories(registry.File().parent_path());
    // The doubled backslash puts the four characters \xe9 into the file, which the store reads as
    // one byte. The stream is a temporary and closes at the end of the statement, so the text is
    // on disk before the first read.
    std::ofstream(registry.File()) << "[Software\\Quorvane\\Saver\\PlayList]\n"
                                      "\"item0\"=\"/music/caf\\xe9.wav\"\n";
    const Entries latin1{"/music/caf\xe9.wav"};
    ASSERT_EQ(LoadPlaylistForEditing(registry, "Saver"), latin1);
    SavePlaylist(registry, "Saver", LoadPlaylistForEditing(registry, "Saver"));
    EXPECT_EQ(LoadPlaylist(registry, "Saver"), latin1);
}

TEST(PlaylistStore, NoKeyIsAnEmptyListAndReadingCreatesNothing) {
    test::TempConfigFolder config;
    Registry registry = Registry::CurrentUser();
    EXPECT_TRUE(LoadPlaylist(registry, "Saver").empty());
    // Opening the registry and loading from it must not create the file either.
    EXPECT_FALSE(std::filesystem::exists(registry.File()));
}

TEST(PlaylistStore, SavingAnEmptyListDeletesTheFirstEntryOnly) {
    test::TempConfigFolder config;
    Registry registry = Registry::CurrentUser();
    SavePlaylist(registry, "Saver", Paths(2));
    // With no entries the first name past the end is item0. Its absence alone makes the list read
    // as empty, although item1 is still there.
    SavePlaylist(registry, "Saver", {});
    EXPECT_EQ(StoredNames(registry), std::vector<std::string>{"item1"});
    EXPECT_TRUE(LoadPlaylist(registry, "Saver").empty());
}

TEST(PlaylistStore, ADamagedStoreIsNeitherReadNorOverwritten) {
    test::TempConfigFolder config;
    Registry registry = Registry::CurrentUser();
    std::filesystem::create_directories(registry.File().parent_path());
    std::ofstream(registry.File()) << "[Software\\Quorvane\\Saver\\PlayList]\nthis is no value\n";
    // A store that does not parse reads as an empty list, without an exception. The save below
    // must not take that for an empty store and write a fresh file over the damaged one.
    EXPECT_TRUE(LoadPlaylist(registry, "Saver").empty());
    SavePlaylist(registry, "Saver", Paths(1));
    std::ifstream in(registry.File());
    std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(text.find("this is no value"), std::string::npos);
}

}  // namespace
}  // namespace ss
