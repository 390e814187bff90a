/*
 * Checks how a video item is opened, played and ended, with a fake media player in place of a real
 * one and a small file on disk as the video. The tests open the file, most of them start it with
 * Play, and some then report an end through the fake. The outcome is read from the callback's
 * count in finished_, from the state of the player and the fake, and from whether the file still
 * exists.
 */
#include "sound/video_item_player.h"

#include "sound/fake_media_player.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>

namespace ss {
namespace {

constexpr WId kPanel = 0x2a0001;

class VideoItemPlayerTest : public ::testing::Test {
protected:
    VideoItemPlayerTest() : path_(dir_.path().toStdString() + "/SSIMG.avi"), video_(player_) {
        PutFile();
    }

    // The extracted video, as the show writes it before every play.
    void PutFile() {
        QFile file(QString::fromStdString(path_));
        file.open(QIODevice::WriteOnly);
        file.write("video");
    }

    bool FileThere() const { return QFile::exists(QString::fromStdString(path_)); }

    // Members are built in this order: path_ comes from dir_'s path and video_ from player_, so
    // neither pair may be swapped. The folder is destroyed last, with whatever file a test left in
    // it.
    QTemporaryDir dir_;
    std::string path_;
    FakeMediaPlayer player_;
    VideoItemPlayer video_;
    int finished_ = 0;
};

TEST_F(VideoItemPlayerTest, OpensWithItsNaturalSizeSoundAndShapeSettings) {
    for (const bool mute : {false, true}) {
        for (const bool stretched : {false, true}) {
            EXPECT_EQ(video_.Open(path_, mute, stretched), QSize(64, 48));
            EXPECT_EQ(player_.muted, mute);
            EXPECT_EQ(player_.stretched, stretched);
        }
    }
}

TEST_F(VideoItemPlayerTest, ThePictureGoesToThePanelOnlyOncePlaced) {
    ASSERT_TRUE(video_.Open(path_, false, false));
    // Open alone hands over window 0; the panel's id follows as a second entry once Play runs.
    EXPECT_EQ(player_.shownIn, std::vector<WId>{0});
    video_.Play(kPanel, false, [this] { ++finished_; });
    EXPECT_EQ(player_.shownIn, (std::vector<WId>{0, kPanel}));
}

TEST_F(VideoItemPlayerTest, AVideoThatCannotBeOpenedIsDeleted) {
    player_.unplayable.insert(path_);
    EXPECT_EQ(video_.Open(path_, false, false), std::nullopt);
    EXPECT_FALSE(FileThere());
}

TEST_F(VideoItemPlayerTest, AtItsEndTheNextItemFollowsAndTheFileGoes) {
    ASSERT_TRUE(video_.Open(path_, false, false));
    video_.Play(kPanel, false, [this] { ++finished_; });
    EXPECT_TRUE(video_.Playing());

    player_.End(PlayEnd::Successful);
    EXPECT_EQ(finished_, 1);
    EXPECT_FALSE(video_.Playing());
    EXPECT_FALSE(player_.playing);
    EXPECT_FALSE(FileThere());
    EXPECT_FALSE(player_.Listening());
}

TEST_F(VideoItemPlayerTest, ThePackagesOnlyItemStartsOver) {
    ASSERT_TRUE(video_.Open(path_, false, false));
    video_.Play(kPanel, true, [this] { ++finished_; });
    // One Play serves three passes: each end adds one rewind (1, 2, 3) and must leave the fake
    // listening for the next end.
    for (int pass = 1; pass <= 3; ++pass) {
        player_.End(PlayEnd::Successful);
        EXPECT_EQ(player_.rewinds, pass);
        EXPECT_TRUE(player_.Listening());
    }
    EXPECT_EQ(finished_, 0);
    EXPECT_TRUE(video_.Playing());
    EXPECT_TRUE(FileThere());
}

TEST_F(VideoItemPlayerTest, AReplacedOrAbortedPlayDoesNotMoveOn) {
    // The second pass opens the same file without PutFile, while the first play still counts as
    // playing. That works because neither kind of end deletes the file.
    for (const PlayEnd end : {PlayEnd::Superseded, PlayEnd::Aborted}) {
        ASSERT_TRUE(video_.Open(path_, false, false));
        video_.Play(kPanel, false, [this] { ++finished_; });
        player_.End(end);
        EXPECT_EQ(finished_, 0);
        EXPECT_TRUE(video_.Playing());
        EXPECT_TRUE(FileThere());
    }
}

// A video that fails while it plays (its output never gets ready) must not hold the
// show for good, not even as the package's only item, which would otherwise loop.
TEST_F(VideoItemPlayerTest, AFailureWhilePlayingMovesOnAsTheEndWould) {
    // Both passes share one fixture, and the first deletes the file, so the count and the file are
    // set up afresh each time.
    for (const bool onlyItem : {false, true}) {
        finished_ = 0;
        PutFile();
        ASSERT_TRUE(video_.Open(path_, false, false));
        video_.Play(kPanel, onlyItem, [this] { ++finished_; });
        player_.End(PlayEnd::Failed);
        EXPECT_EQ(finished_, 1) << "only item: " << onlyItem;
        EXPECT_FALSE(video_.Playing());
        EXPECT_FALSE(FileThere());
        EXPECT_EQ(player_.rewinds, 0);
    }
}

TEST_F(VideoItemPlayerTest, FinishingStopsAndDeletesWithoutMovingOn) {
    ASSERT_TRUE(video_.Open(path_, false, false));
    video_.Play(kPanel, false, [this] { ++finished_; });
    video_.Finish();
    EXPECT_FALSE(video_.Playing());
    EXPECT_FALSE(player_.Listening());
    EXPECT_FALSE(FileThere());
    EXPECT_EQ(finished_, 0);
}

}  // namespace
}  // namespace ss
