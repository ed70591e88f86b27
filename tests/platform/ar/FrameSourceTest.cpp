/*
 * Opens folders, video files and devices through OpenFrameSource and reads them frame by frame.
 * The fixture writes its own pictures and videos, each frame marked by the red value of its first
 * pixel, and ReadAll turns a run of reads into a list of those values. Comparing the lists shows
 * order, skipping, looping and the end of a source in one step.
 */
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
        // The test's name is part of the path, so tests running side by side do not delete each
        // other's files.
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
        // PNG keeps the value exactly, so the tests can compare it without a tolerance.
        Image picture(4, 2, 3);
        picture.Pixel(0, 0)[0] = marker;
        Write(name, picture.EncodePng());
    }
    void Write(const std::string& name, const std::string& bytes) const {
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete before a source opens it. Binary mode keeps the bytes unchanged.
        std::ofstream(folder / name, std::ios::binary) << bytes;
    }

    // A motion-JPEG AVI of `count` frames whose first pixel's red value is the frame's number
    // times 40: the plainest video file there is.
    void WriteVideo(const std::string& name, int count) const {
        // Lowest byte first, as RIFF files want it: 10 becomes 0A 00 00 00.
        const auto u32 = [](std::uint32_t value) {
            std::string bytes(4, '\0');
            for (int i = 0; i < 4; ++i) {
                bytes[static_cast<std::size_t>(i)] = static_cast<char>(value >> (8 * i));
            }
            return bytes;
        };
        // The size field tells the length without padding, while the body is filled up to an even
        // length so that the next chunk starts at an even offset. A body of 5 bytes is stored as
        // size 5 followed by 6 bytes.
        const auto chunk = [&](const std::string& id, std::string body) {
            const std::size_t size = body.size();
            if (size % 2 != 0) {
                body += '\0';
            }
            return id + u32(static_cast<std::uint32_t>(size)) + body;
        };
        const auto list = [&](const std::string& type, const std::string& body) {
            return chunk("LIST", type + body);
        };
        constexpr int kSide = 16;
        std::string movi;
        std::string index;
        for (int i = 0; i < count; ++i) {
            Image picture(kSide, kSide, 3);
            for (int y = 0; y < kSide; ++y) {
                for (int x = 0; x < kSide; ++x) {
                    // The whole picture gets the same red, so JPEG has no edges to blur into the
                    // first pixel. A byte holds this for up to six frames (240); a seventh would
                    // wrap from 280 to 24.
                    picture.Pixel(x, y)[0] = static_cast<std::uint8_t>(40 * (i + 1));
                }
            }
            const std::string jpeg = picture.EncodeJpeg(95);
            // Must come before the frame is appended, because the offset is where that frame will
            // start. It counts from the list's type word, so the first frame is at 4.
            index += "00dc" + u32(0x10) + u32(static_cast<std::uint32_t>(4 + movi.size())) +
                     u32(static_cast<std::uint32_t>(jpeg.size()));
            movi += chunk("00dc", jpeg);
        }
        const auto frames = static_cast<std::uint32_t>(count);
        const std::string avih = u32(100000) + u32(0) + u32(0) + u32(0x10) + u32(frames) + u32(0) +
                                 u32(1) + u32(0) + u32(kSide) + u32(kSide) + std::string(16, '\0');
        // The frame count and the side length appear in more than one header and must agree.
        // Shifting by 16 packs two 16-bit fields into one number: 16 and 16 give 0x00100010.
        const std::string strh = std::string("vidsMJPG") + u32(0) + u32(0) + u32(0) + u32(1) +
                                 u32(10) + u32(0) + u32(frames) + u32(0) + u32(0xFFFFFFFFu) +
                                 u32(0) + u32(0) + u32(kSide | (kSide << 16));
        const std::string strf = u32(40) + u32(kSide) + u32(kSide) + u32(1 | (24 << 16)) + "MJPG" +
                                 u32(kSide * kSide * 3) + std::string(16, '\0');
        const std::string hdrl = list(
            "hdrl", chunk("avih", avih) + list("strl", chunk("strh", strh) + chunk("strf", strf)));
        Write(name, chunk("RIFF", "AVI " + hdrl + list("movi", movi) + chunk("idx1", index)));
    }

    std::vector<int> ReadAll(Engine::FrameSource& source, int reads) const {
        std::vector<int> seen;
        Image frame;
        for (int i = 0; i < reads; ++i) {
            // -1 stands for a failed read and cannot be mistaken for a red value, which is 0 to
            // 255. The fixed number of reads lets looping sources be tested too.
            seen.push_back(source.Read(frame) ? frame.Pixel(0, 0)[0] : -1);
        }
        return seen;
    }

    std::filesystem::path folder;
};

TEST_F(FrameSourceTest, AFolderPlaysItsPicturesInNameOrderSkippingOthers) {
    // Written out of order, so the order read can only come from the names; the last one also
    // checks that an upper-case extension counts.
    WritePicture("frame-02.png", 2);
    WritePicture("frame-01.png", 1);
    WritePicture("frame-10.PNG", 10);
    Write("notes.txt", "not a picture");
    Write("frame-05.png", "broken");
    Testing::LogCapture log;
    Engine::FrameSourceResult opened = Engine::OpenFrameSource(folder, false);
    ASSERT_TRUE(opened) << opened.error;
    EXPECT_EQ(opened.source->GetName(), "image folder");
    // The broken picture uses up no read: the source moves on to the next good one, and only the
    // end gives -1.
    EXPECT_EQ(ReadAll(*opened.source, 5), (std::vector<int>{1, 2, 10, -1, -1}));
    EXPECT_TRUE(opened.source->IsEnded());
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("frame-05.png\" is skipped"), std::string::npos);
}

TEST_F(FrameSourceTest, ALoopingFolderStartsOver) {
    WritePicture("a.png", 1);
    // WritePicture encodes PNG whatever the name says, so this file must be readable despite its
    // extension.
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
    // Opening succeeds as the folder does hold a picture by name. With looping on, a read has to
    // give up after finding nothing readable instead of going round forever.
    Engine::FrameSourceResult opened = Engine::OpenFrameSource(folder, true);
    ASSERT_TRUE(opened) << opened.error;
    EXPECT_EQ(ReadAll(*opened.source, 2), (std::vector<int>{-1, -1}));
}

// JPEG rounds the colours a little; frame n is near 40 n.
std::vector<int> FrameNumbers(const std::vector<int>& reds) {
    std::vector<int> numbers;
    for (const int red : reds) {
        // Adding half a step rounds to the nearest frame: reds from 20 to 59 give 1, so 37 and 43
        // are both frame 1.
        numbers.push_back(red < 0 ? -1 : (red + 20) / 40);
    }
    return numbers;
}

TEST_F(FrameSourceTest, AVideoPlaysItsFramesOnceOrOverAndOver) {
    WriteVideo("clip.avi", 3);
    Engine::FrameSourceResult once = Engine::OpenFrameSource(folder / "clip.avi", false);
    ASSERT_TRUE(once) << once.error;
    EXPECT_EQ(once.source->GetName(), "video file");
    EXPECT_EQ(FrameNumbers(ReadAll(*once.source, 4)), (std::vector<int>{1, 2, 3, -1}));
    EXPECT_TRUE(once.source->IsEnded());

    Engine::FrameSourceResult looping = Engine::OpenFrameSource(folder / "clip.avi", true);
    ASSERT_TRUE(looping) << looping.error;
    // Seven reads cover two full rounds and the start of a third, without a failed read where the
    // video starts over.
    EXPECT_EQ(FrameNumbers(ReadAll(*looping.source, 7)), (std::vector<int>{1, 2, 3, 1, 2, 3, 1}));
    EXPECT_FALSE(looping.source->IsEnded());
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
        // A device, but no camera.
        {"/dev/null", "the camera \"/dev/null\" is no V4L2 device"},
    };
    for (const auto& c : cases) {
        const Engine::FrameSourceResult opened = Engine::OpenFrameSource(c.path);
        EXPECT_FALSE(opened) << c.path;
        // Only a fragment is looked for, which lets the message carry more text, such as the
        // temporary path.
        EXPECT_NE(opened.error.find(c.error), std::string::npos) << opened.error;
    }
}

}  // namespace
