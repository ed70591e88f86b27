/*
 * Runs JpegCheck over whole, cut, oversized and foreign pictures, and measures what the check
 * costs in memory. Inspect gives either the picture's width and height or an error text, and its
 * truth value must agree with whether that text is empty. Pictures come from the test support or
 * are encoded on the spot by SolidJpeg.
 */
#include "backend/JpegCheck.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "BackendTestSupport.h"
#include "platform/codec/Image.h"

namespace {

using KorvanServer::JpegCheck;

std::string SolidJpeg(int width, int height) {
    return Engine::Image(width, height, 3).EncodeJpeg(10);
}

TEST(JpegCheckTest, AcceptsWholePicturesOfASensibleSizeOnly) {
    const std::string screenshot = BackendTesting::ScreenshotJpeg();
    // One side at the limit of 4096 is still accepted; the next size up, 4097, is refused.
    const std::string largest = SolidJpeg(JpegCheck::maximumSide, 16);
    const struct {
        const char* name;
        std::string bytes;
        std::string error;  // empty: accepted
    } cases[] = {
        {"screenshot", screenshot, ""},
        {"largest side", largest, ""},
        {"too wide", SolidJpeg(JpegCheck::maximumSide + 1, 8),
         "the picture is 4097 x 8 pixels; each side must be 1 to 4096"},
        {"cut in the headers", screenshot.substr(0, 600),
         "the JPEG picture is incomplete or damaged"},
        {"cut in the scan", screenshot.substr(0, screenshot.size() / 2),
         "the JPEG picture is incomplete or damaged"},
        {"no end marker", screenshot.substr(0, screenshot.size() - 2),
         "the JPEG picture is incomplete or damaged"},
        {"only the start", "\xFF\xD8\xFF\xD9", "the picture has no frame header"},
        {"not a JPEG", "\x89PNG\r\n\x1a\n", "not a JPEG picture"},
    };
    for (const auto& c : cases) {
        const KorvanServer::JpegCheckResult result = JpegCheck::Inspect(c.bytes);
        EXPECT_EQ(result.error, c.error) << c.name;
        EXPECT_EQ(static_cast<bool>(result), c.error.empty()) << c.name;
    }
    const KorvanServer::JpegCheckResult read = JpegCheck::Inspect(screenshot);
    EXPECT_EQ(read.width, 1280);
    EXPECT_EQ(read.height, 720);
}

// Decoding a small 4096 x 4096 upload took 48 MB or more per save. The check runs in a child
// process so its peak memory is its own.
TEST(JpegCheckTest, AHugePictureIsCheckedWithoutDecodingIt) {
    const std::string huge = SolidJpeg(JpegCheck::maximumSide, JpegCheck::maximumSide);
    ASSERT_LT(huge.size(), 1024u * 1024u);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        rusage before{};
        getrusage(RUSAGE_SELF, &before);
        const bool ok = static_cast<bool>(JpegCheck::Inspect(huge));
        rusage after{};
        getrusage(RUSAGE_SELF, &after);
        // The peak never falls, so the difference is what the check added to it. Linux reports it
        // in kilobytes, which makes the bound 8 MB, against 4096 x 4096 x 3 bytes, or 48 MB, for
        // the decoded pixels.
        const long grownKilobytes = after.ru_maxrss - before.ru_maxrss;
        // Leaves at once, without exit handlers or a return into the test runner, which would
        // otherwise go on in both processes.
        _exit(ok && grownKilobytes < 8 * 1024 ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // A child killed by a signal fails here too, as it has no exit status.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "the check failed or grew the process by 8 MB or more";
}

}  // namespace
