#include "platform/ar/FrameSource.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/ar/ImageFolderFrameSource.h"
#include "platform/codec/Image.h"
#include "support/LogCapture.h"

namespace {

using Engine::Image;

class FrameSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder =
            std::filesystem::temp_directory_path() /
            ("korvan-frames-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    // A picture whose first pixel's red value tells which one it is.
    void WritePicture(const std::string& name, std::uint8_t marker) const {
        Image picture(4, 2, 3);
        picture.Pixel(0, 0)[0] = marker;
        Write(name, picture.EncodePng());
    }
    void Write(const std::string& name, const std::string& bytes) const {
        std::ofstream(folder / name, std::ios::binary) << bytes;
    }

    std::vector<int> ReadAll(Engine::FrameSource& source, int reads) const {
        std::vector<int> seen;
        Image frame;
        for (int i = 0; i < reads; ++i) {
            seen.push_back(source.Read(frame) ? frame.Pixel(0, 0)[0] : -1);
        }
        return seen;
    }

    std::filesystem::path folder;
};

TEST_F(FrameSourceTest, AFolderPlaysItsPicturesInNameOrderSkippingOthers) {
    WritePicture("frame-02.png", 2);
    WritePicture("frame-01.png", 1);
    WritePicture("frame-10.PNG", 10);
    Write("notes.txt", "not a picture");
    Write("frame-05.png", "broken");
    Testing::LogCapture log;
    Engine::FrameSourceResult opened = Engine::OpenFrameSource(folder, false);
    ASSERT_TRUE(opened) << opened.error;
    EXPECT_EQ(opened.source->GetName(), "image folder");
    EXPECT_EQ(ReadAll(*opened.source, 5), (std::vector<int>{1, 2, 10, -1, -1}));
    EXPECT_TRUE(opened.source->IsEnded());
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("frame-05.png\" is skipped"), std::string::npos);
}

TEST_F(FrameSourceTest, ALoopingFolderStartsOver) {
    WritePicture("a.png", 1);
    WritePicture("b.jpg", 2);
    Engine::FrameSourceResult opened = Engine::OpenFrameSource(folder, true);
    ASSERT_TRUE(opened) << opened.error;
    const std::vector<int> seen = ReadAll(*opened.source, 5);
    EXPECT_EQ(seen[0], 1);
    EXPECT_EQ(seen[2], 1);
    EXPECT_EQ(seen[4], 1);
    EXPECT_NE(seen[1], -1);
    EXPECT_FALSE(opened.source->IsEnded());
}

TEST_F(FrameSourceTest, AFolderOfBrokenPicturesGivesNoFrameAndDoesNotSpin) {
    Write("a.png", "broken");
    Testing::LogCapture log;
    Engine::FrameSourceResult opened = Engine::OpenFrameSource(folder, true);
    ASSERT_TRUE(opened) << opened.error;
    EXPECT_EQ(ReadAll(*opened.source, 2), (std::vector<int>{-1, -1}));
}

TEST_F(FrameSourceTest, SourcesThatCannotOpenSayWhy) {
    std::filesystem::create_directories(folder / "empty");
    Write("clip.mp4", "not a video");
    const struct {
        std::filesystem::path path;
        const char* error;
    } cases[] = {
        {folder / "empty", "holds no PNG or JPEG pictures"},
        {folder / "missing", "does not exist"},
        {folder / "clip.mp4", "cannot be opened"},
        {"/dev/video-none", "the camera \"/dev/video-none\" cannot be opened"},
    };
    for (const auto& c : cases) {
        const Engine::FrameSourceResult opened = Engine::OpenFrameSource(c.path);
        EXPECT_FALSE(opened) << c.path;
        EXPECT_NE(opened.error.find(c.error), std::string::npos) << opened.error;
    }
}

}  // namespace
