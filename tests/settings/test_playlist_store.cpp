#include "settings/playlist_store.h"

#include <gtest/gtest.h>

#include "platform/temp_config_folder.h"
#include "settings/user_settings.h"

namespace ss {
namespace {

using Values = std::vector<std::pair<std::string, RegistryValue>>;

struct Case {
    const char* name;
    Values stored;
    std::vector<std::string> expected;
};

TEST(PlaylistStore, ReadsItemsInOrderUpToTheFirstMissingOne) {
    const RegistryValue path1 = RegistryValue::FromString("/music/one.mp3");
    const RegistryValue path2 = RegistryValue::FromString("/music/two.wav");
    const Case cases[] = {
        {"no key", {}, {}},
        {"in order", {{"item0", path1}, {"item1", path2}}, {"/music/one.mp3", "/music/two.wav"}},
        {"stored out of order", {{"item1", path2}, {"item0", path1}}, {"/music/one.mp3", "/music/two.wav"}},
        {"a gap ends the list", {{"item0", path1}, {"item2", path2}}, {"/music/one.mp3"}},
        {"no item0", {{"item1", path1}}, {}},
        {"empty values kept", {{"item0", RegistryValue::FromString("")}, {"item1", path2}}, {"", "/music/two.wav"}},
        {"a number ends the list", {{"item0", path1}, {"item1", RegistryValue::FromNumber(3)}}, {"/music/one.mp3"}},
        {"other names ignored", {{"item00", path2}, {"ITEM0", path1}}, {"/music/one.mp3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::TempConfigFolder folder;
        Registry registry = Registry::CurrentUser();
        registry.Modify([&](RegistryTree& tree) {
            for (const auto& [name, value] : c.stored) tree.Write(PlaylistKeyPath("Demo"), name, value);
            // Another saver's list is not this one's.
            tree.Write(PlaylistKeyPath("Other"), "item0", RegistryValue::FromString("/elsewhere.mp3"));
        });
        EXPECT_EQ(ReadPlaylist(registry, "Demo"), c.expected);
    }
}

}  // namespace
}  // namespace ss
