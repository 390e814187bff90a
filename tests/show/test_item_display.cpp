// The item display in-process under the offscreen platform: a picture after the
// show's first frame is composed on a worker while the frame on screen stays, enters
// by its transition once ready, and a newer item or the show's close calls the work
// off without leaving its file.
#include "show/item_display.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>

#include <chrono>
#include <thread>
#include <vector>

#include "package/package_reader.h"
#include "show/frame_view.h"
#include "sspack/package_writer.h"
#include "support/largest_picture.h"
#include "support/private_temp_folder.h"
#include "support/qt_test_support.h"

namespace ss {
namespace {

using Outcome = ItemDisplay::Outcome;

constexpr int kFade = 115;
constexpr int kLargest = 3;  // the item that takes long to extract

// Starts each test with the red item 0 already on screen, so that the next ShowItem is one after
// the first frame. Outcomes reported later through OnItemLoaded gather in loaded_.
class ItemDisplayTest : public ::testing::Test {
protected:
    ItemDisplayTest() {
        PackageContents contents;
        contents.Header.DefaultStretch = 1;
        // The order of adding gives the item numbers used by the tests: 0 red, 1 green, 2 blue,
        // then the large picture as 3, which kLargest must match.
        for (const QColor& color : {QColor(Qt::red), QColor(Qt::green), QColor(Qt::blue)}) {
            PackRecord<ItemRecord> item;
            item.File.Bytes = test::SolidPng(color);
            item.Record.Extension = ".png";
            contents.Items.push_back(std::move(item));
        }
        PackRecord<ItemRecord> largest;
        largest.File = test::LargestBmp();
        largest.Record.Extension = ".bmp";
        largest.Compress = true;
        contents.Items.push_back(std::move(largest));
        const std::string path = dir_.filePath("show.scr").toStdString();
        WritePackage(contents, path);
        package_ = ReadPackage(path, true);

        view_.resize(64, 48);
        view_.SetBitmapSize(view_.size());
        display_ = std::make_unique<ItemDisplay>(package_, 1, random_, view_);
        display_->OnItemLoaded = [this](Outcome outcome) { loaded_.push_back(outcome); };
        view_.show();
        // The first item is shown within the call itself, unlike the later ones, which answer
        // Loading. EXPECT is used because GoogleTest's ASSERT macros cannot return from a
        // constructor.
        EXPECT_EQ(display_->ShowItem({0}, false), Outcome::Shown);
    }
    // Stops the work while all members still exist. loaded_ is declared last and so destroyed
    // first, yet the OnItemLoaded callback writes to it.
    ~ItemDisplayTest() override {
        display_->StopLoading();
        display_->StopTransition();
    }

    QColor Centre() {
        const QImage shown = view_.Snapshot(view_.BitmapSize());
        return shown.pixelColor(shown.width() / 2, shown.height() / 2);
    }

    // Waits, without serving this thread, until the worker has begun the file.
    bool ExtractionBegun() {
        // Any file in the private temp folder counts as the sign, so the folder must be empty
        // beforehand. The deadline turns a worker that never starts into a failed assertion
        // instead of a hang.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (temp_.Files().empty()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    test::PrivateTempFolder temp_;
    QTemporaryDir dir_;
    Package package_;
    ThreadSafeRandom random_;
    FrameView view_{nullptr};
    // Created in the constructor's body, since the package must be written and read first.
    // Declared after the package, random source and view it is given, it is destroyed before them.
    std::unique_ptr<ItemDisplay> display_;
    std::vector<Outcome> loaded_;
};

TEST_F(ItemDisplayTest, ALaterPictureEntersByItsTransitionOnceComposedAndTheFrameStaysMeanwhile) {
    ASSERT_EQ(display_->ShowItem({1, kFade, 1}, false), Outcome::Loading);
    EXPECT_TRUE(display_->Loading());
    EXPECT_EQ(display_->LoadedItem(), 0);
    EXPECT_EQ(Centre(), QColor(Qt::red)) << "the frame on screen went";
    EXPECT_FALSE(display_->Transition().Running());

    ASSERT_TRUE(test::WaitUntil([&] { return !loaded_.empty(); }, 5000));
    // Exactly one outcome may arrive; a second report for the same item would fail this comparison
    // too.
    EXPECT_EQ(loaded_, std::vector{Outcome::TransitionStarted});
    EXPECT_FALSE(display_->Loading());
    EXPECT_EQ(display_->LoadedItem(), 1);
    EXPECT_TRUE(display_->Transition().Running());
}

TEST_F(ItemDisplayTest, ANewerItemOrTheCloseCallsTheWorkOffAndLeavesNoFile) {
    const struct {
        const char* name;
        bool newerItem;  // else the show closes
    } cases[] = {{"a newer item", true}, {"the show's close", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both cases run on the same fixture, so the outcome of the first must not be counted in
        // the second.
        loaded_.clear();
        ASSERT_EQ(display_->ShowItem({kLargest}, false), Outcome::Loading);
        // Calling off before a file exists would let the empty-folder check below pass without
        // proving any cleanup.
        ASSERT_TRUE(ExtractionBegun());
        if (c.newerItem) {
            // No StopLoading comes first: the new request alone has to replace the running one.
            ASSERT_EQ(display_->ShowItem({2}, false), Outcome::Loading);
            ASSERT_TRUE(test::WaitUntil([&] { return !loaded_.empty(); }, 5000));
            EXPECT_EQ(display_->LoadedItem(), 2) << "the newest request wins";
        } else {
            display_->StopLoading();
            EXPECT_FALSE(display_->Loading());
            test::WaitUntil([] { return false; }, 200);  // a completion would come meanwhile
            EXPECT_NE(display_->LoadedItem(), kLargest);
        }
        EXPECT_EQ(loaded_.size(), c.newerItem ? 1u : 0u) << "the called-off item came";
        // The second case depends on this as well, as a file left here would make ExtractionBegun
        // return at once.
        EXPECT_EQ(temp_.Files(), std::vector<std::string>{});
    }
}

}  // namespace
}  // namespace ss
