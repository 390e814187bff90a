/*
 * Drives EnterSoundPlayer with a fake media player, a small program file holding two sounds and a
 * task queue that the tests serve themselves. A call starts an extraction, Settle serves tasks
 * until nothing is loading, and the test then looks at what the fake recorded and at the files
 * left in the temporary folder. Sound 0 is "ding", a plain .wav; sound 1 is "dong", a compressed
 * .mp3. The differing extensions show whose file is there.
 */
#include "sound/enter_sound.h"

#include "sound/fake_media_player.h"
#include "sound/sound_package.h"
#include "support/private_temp_folder.h"
#include "support/task_queue.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>

#include <algorithm>

namespace ss {
namespace {

using Names = std::vector<std::string>;

class EnterSoundTest : public ::testing::Test {
protected:
    EnterSoundTest()
        : package_(test::SoundPackage(dir_.path().toStdString() + "/saver.scr",
                                      {{"melody", ".mid"}},
                                      {{"ding", ".wav"}, {"dong", ".mp3", true}})),
          sounds_(player_, package_, tasks_.Poster()) {}

    // Sound `index` comes on screen with its picture, and its extraction ends.
    void Shown(int index, bool mute = false, bool preview = false) {
        sounds_.OnPictureShown(index, mute, preview);
        Settle();
    }
    // A failed assertion here leaves only this helper; the calling test goes on to its own checks.
    void Settle() {
        ASSERT_TRUE(tasks_.ServeWhile([&] { return sounds_.Loading(); }));
    }

    // Members are built in this order whatever the initialiser list says: `dir_` must exist before
    // `package_` writes its file there, and `sounds_` comes last because it is given the player,
    // the package and the queue. It is also destroyed first, while they still exist.
    test::PrivateTempFolder temp_;
    QTemporaryDir dir_;
    FakeMediaPlayer player_;
    Package package_;
    test::TaskQueue tasks_;
    EnterSoundPlayer sounds_;
};

TEST_F(EnterSoundTest, APictureItemPlaysItsSoundUnlessMutedOrInPreview) {
    const struct {
        const char* name;
        bool mute, preview;
        Names played;
        Names files;
    } cases[] = {
        {"show", false, false, {"dong"}, {"SSSnd.mp3"}},
        {"muted", true, false, {}, {}},
        {"preview", false, true, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Assigned in place, so `sounds_` keeps the object it was built with while the record of
        // the previous case is cleared.
        player_ = FakeMediaPlayer();
        Shown(1, c.mute, c.preview);
        EXPECT_EQ(player_.played, c.played);
        EXPECT_EQ(temp_.Files(), c.files);
        EXPECT_FALSE(player_.Listening()) << "nothing waits for a sound's end";
        // Removes the case's sound file, so that the next case starts with an empty folder.
        sounds_.Finish();
    }
}

TEST_F(EnterSoundTest, ANewItemsSoundCutsOffThePreviousOne) {
    Shown(0);
    ASSERT_TRUE(player_.playing);
    // Opening the first sound may itself count closes, so the test looks for growth from here and
    // not for a fixed number.
    const int closes = player_.closes;
    Shown(1);
    EXPECT_GT(player_.closes, closes);
    EXPECT_EQ(player_.played, (Names{"ding", "dong"}));
    EXPECT_EQ(temp_.Files(), Names{"SSSnd.mp3"}) << "the first sound's file is deleted";
}

TEST_F(EnterSoundTest, AnItemWithoutSoundLeavesAPlayingSoundAlone) {
    Shown(0);
    const int closes = player_.closes;
    // Index -1 stands for a picture that has no sound.
    Shown(-1);
    EXPECT_TRUE(player_.playing);
    EXPECT_EQ(player_.closes, closes);
    EXPECT_EQ(temp_.Files(), Names{"SSSnd.wav"});
}

TEST_F(EnterSoundTest, AFaultySoundEndsTheCallWithOneLine) {
    const auto linesOf = [](const std::string& text) {
        return std::count(text.begin(), text.end(), '\n');
    };
    testing::internal::CaptureStderr();
    // The package has sounds 0 and 1, so 2 is just past the end; -5 below is out of range on the
    // other side. Neither may reach the player's Open.
    sounds_.LoadEnterSound(2);
    Settle();
    EXPECT_EQ(linesOf(testing::internal::GetCapturedStderr()), 1);
    testing::internal::CaptureStderr();
    sounds_.LoadEnterSound(-5);
    Settle();
    EXPECT_EQ(linesOf(testing::internal::GetCapturedStderr()), 1);
    EXPECT_TRUE(player_.opened.empty());

    // The extracted file's name depends on the extension alone, so its path can be marked
    // unplayable before the file exists.
    player_.unplayable.insert(temp_.Path("SSSnd.wav"));
    testing::internal::CaptureStderr();
    sounds_.LoadEnterSound(0);
    Settle();
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(linesOf(said), 1);
    EXPECT_NE(said.find("enter sound 0"), std::string::npos) << said;
    EXPECT_TRUE(player_.played.empty());
}

// The next item comes while its predecessor's sound is still being extracted: only the
// newer sound plays, and the show's end leaves nothing.
TEST_F(EnterSoundTest, ASoundStillExtractingIsCutOffLikeAPlayingOne) {
    sounds_.OnPictureShown(0, false, false);
    sounds_.OnPictureShown(1, false, false);
    Settle();
    EXPECT_EQ(player_.played, Names{"dong"});
    // No task is served between this call and Finish, so the extraction's leftovers run in RunAll,
    // after the show has ended. They must neither play "ding" nor leave a file.
    sounds_.OnPictureShown(0, false, false);
    sounds_.Finish();
    tasks_.RunAll();
    EXPECT_EQ(player_.played, Names{"dong"});
    EXPECT_TRUE(temp_.Files().empty());
}

TEST_F(EnterSoundTest, FinishingStopsTheSoundAndDeletesItsFile) {
    Shown(0);
    sounds_.Finish();
    EXPECT_FALSE(player_.playing);
    EXPECT_TRUE(temp_.Files().empty());
}

}  // namespace
}  // namespace ss
