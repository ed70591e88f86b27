/*
 * Exercises pictures from raw pixels to encoded bytes and back, then the ways decoding and misuse
 * can fail. Small helpers build the inputs: a fixed pixel pattern, JPEG segments assembled by
 * hand, and files from the test data directory. PNG must return the same pixels, while JPEG is
 * held only to a tolerance and to three channels. A failed decode is reported through the result's
 * error text, whereas misuse of an Image object is logged, so the last test reads the log.
 */
#include "platform/codec/Image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/LogCapture.h"

namespace {

using Engine::Image;
using Engine::ImageDecodeResult;

// Every pixel different, so a swapped channel, row or column shows.
Image Gradient(int width, int height, int channels) {
    Image image(width, height, channels);
    int value = 1;
    for (std::uint8_t& channel : image.Pixels()) {
        // The sequence is fixed, 1, 10, 73, 2 and so on, so each run sees the same picture.
        channel = static_cast<std::uint8_t>(value);
        value = (value * 7 + 3) % 256;
    }
    return image;
}

Image Decoded(const std::string& bytes) {
    ImageDecodeResult decoded = Image::Decode(bytes);
    // ASSERT_TRUE works only in functions returning void, so the failure is recorded by hand and
    // the test goes on with a default-constructed image. Callers that then index pixels must
    // assert the size first.
    if (!decoded) {
        ADD_FAILURE() << decoded.error;
        return {};
    }
    return std::move(*decoded.image);
}

std::vector<std::uint8_t> PixelsOf(const Image& image) {
    // This is a copy, which the flip test relies on: its "before" pixels must not change when the
    // image is reversed in place.
    return {image.Pixels().begin(), image.Pixels().end()};
}

TEST(ImageTest, PngRoundTripsExactlyWithAndWithoutAlpha) {
    for (const int channels : {3, 4}) {
        const Image original = Gradient(5, 3, channels);
        const Image decoded = Decoded(original.EncodePng());
        EXPECT_EQ(decoded.Width(), 5);
        EXPECT_EQ(decoded.Height(), 3);
        EXPECT_EQ(decoded.Channels(), channels);
        EXPECT_EQ(PixelsOf(decoded), PixelsOf(original)) << channels << " channels";
    }
}

TEST(ImageTest, JpegKeepsAFlatColourWithinASmallTolerance) {
    for (const int channels : {3, 4}) {
        Image flat(32, 16, channels);
        for (int y = 0; y < flat.Height(); ++y) {
            for (int x = 0; x < flat.Width(); ++x) {
                // The span has three or four elements depending on the channel count. Only the
                // colours are set, since alpha does not survive the JPEG.
                const std::span<std::uint8_t> pixel = flat.Pixel(x, y);
                pixel[0] = 200;
                pixel[1] = 120;
                pixel[2] = 40;
            }
        }
        const Image decoded = Decoded(flat.EncodeJpeg(90));
        ASSERT_EQ(decoded.Width(), 32);
        ASSERT_EQ(decoded.Height(), 16);
        EXPECT_EQ(decoded.Channels(), 3);  // JPEG has no alpha
        // Columns 0, 17 and 31 are the two edges and one between them. JPEG is lossy, so each
        // channel may be off by up to 4.
        for (const int x : {0, 17, 31}) {
            const std::span<const std::uint8_t> pixel = decoded.Pixel(x, 9);
            EXPECT_NEAR(pixel[0], 200, 4);
            EXPECT_NEAR(pixel[1], 120, 4);
            EXPECT_NEAR(pixel[2], 40, 4);
        }
    }
}

TEST(ImageTest, JpegQualityTradesSizeForFidelity) {
    const Image noisy = Gradient(64, 64, 3);
    EXPECT_LT(noisy.EncodeJpeg(10).size(), noisy.EncodeJpeg(95).size());
}

TEST(ImageTest, GreyPicturesDecodeAsRgb) {
    // A 2 x 1 8-bit greyscale PNG with the values 10 and 200.
    static constexpr unsigned char grey[] = {
        0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48,
        0x44, 0x52, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x01, 0x08, 0x00, 0x00, 0x00,
        0x00, 0xd1, 0x49, 0x20, 0x56, 0x00, 0x00, 0x00, 0x0b, 0x49, 0x44, 0x41, 0x54, 0x78,
        0x9c, 0x63, 0xe0, 0x3a, 0x01, 0x00, 0x00, 0xdf, 0x00, 0xd3, 0x4b, 0x21, 0xa5, 0x49,
        0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
    // The size is passed because the data contains zero bytes; a string built from the pointer
    // alone would end at the first one. Each grey value must fill three channels, so two pixels
    // give six bytes.
    const Image decoded = Decoded(std::string(reinterpret_cast<const char*>(grey), sizeof grey));
    EXPECT_EQ(decoded.Channels(), 3);
    EXPECT_EQ(PixelsOf(decoded), (std::vector<std::uint8_t>{10, 10, 10, 200, 200, 200}));
}

TEST(ImageTest, BytesThatAreNoPictureFailWithStbsReason) {
    const std::string png = Gradient(8, 8, 4).EncodePng();
    const std::pair<std::string, std::string> cases[] = {
        {"", "cannot decode the image: there are no bytes"},
        {"not a picture at all", "cannot decode the image: unknown image type"},
        {png.substr(0, png.size() / 2), "cannot decode the image: outofdata"},
    };
    for (const auto& [bytes, error] : cases) {
        const ImageDecodeResult decoded = Image::Decode(bytes);
        EXPECT_FALSE(decoded);
        EXPECT_EQ(decoded.error, error);
    }
}

std::string ReadTestFile(const std::string& name) {
    std::ifstream file(std::string(KORVAN_TEST_DATA_DIR) + "/codec/" + name, std::ios::binary);
    // EXPECT_TRUE does not stop the test: a missing file is reported by name and then read as an
    // empty string. Binary mode keeps line-ending bytes as they are.
    EXPECT_TRUE(file) << name;
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::string Segment(char marker, const std::string& body) {
    // The length field counts its own two bytes but not the marker, high byte first. A body of
    // 4097 bytes gives 4099, written as 10 03. The field's 16 bits limit the body to 65533 bytes.
    const std::size_t length = body.size() + 2;
    return std::string{'\xFF', marker, static_cast<char>(length >> 8),
                       static_cast<char>(length & 0xFF)} +
           body;
}

// One define-Huffman-table segment: table `classAndId` with `codes` codes, as many of each
// length as fit.
std::string HuffmanTable(char classAndId, int codes) {
    std::string table = {classAndId};
    // Each of the 16 counts is one byte, so a length takes at most 255 codes and the rest move on
    // to the next. 257 codes become 255, 2 and then zeros; 4080 is 16 times 255 and the most this
    // can describe.
    for (int length = 1; length <= 16; ++length) {
        table += static_cast<char>(std::min(255, std::max(0, codes - 255 * (length - 1))));
    }
    table += std::string(static_cast<std::size_t>(codes), '\x01');
    return Segment('\xC4', table);
}

// An 8 x 8 grey baseline JPEG with `segments` after its frame header; `scan` decodes its one
// component with DC table 0 and AC table 0.
const std::string scan = Segment('\xDA', std::string("\x01\x01\x00\x00\x3F\x00", 6)) +
                         std::string("\x12\x34\xFF\x00\x56", 5);
std::string Jpeg(const std::vector<std::string>& segments) {
    std::string bytes = std::string("\xFF\xD8", 2) +
                        Segment('\xC0', std::string("\x08\x00\x08\x00\x08\x01\x01\x11\x00", 9));
    for (const std::string& segment : segments) {
        bytes += segment;
    }
    return bytes + std::string("\xFF\xD9", 2);
}

// The decoder writes the codes of an oversized Huffman table past its arrays and decodes with
// whatever memory an undefined table holds, so such pictures are refused before they get there.
TEST(ImageTest, AJpegWhoseHuffmanTablesTheDecoderCannotUseSafelyIsRefused) {
    const std::string tooMany =
        "cannot decode the image: a Huffman table of the JPEG declares more than 256 codes";
    const std::string undefined =
        "cannot decode the image: a scan of the JPEG uses a Huffman table the picture never "
        "defines";
    // There are only two one-bit codes, so twelve cannot form a usable table. The errors expected
    // below still name the code count or the missing table, which means the check has to run
    // before the decoder builds anything.
    const std::string dc = HuffmanTable('\x00', 12);
    const std::string ac = HuffmanTable('\x10', 12);
    // The 4080-code table comes after the scan and has an id the scan does not use, so the check
    // must go on past the scan data and cover unused tables too.
    const struct {
        const char* name;
        std::string bytes;
        std::string error;
    } cases[] = {
        {"257 codes before the scan", Jpeg({HuffmanTable('\x00', 257), ac, scan}), tooMany},
        {"4080 codes between the scans", Jpeg({dc, ac, scan, HuffmanTable('\x11', 4080)}), tooMany},
        {"a scan before its AC table", Jpeg({dc, scan, ac}), undefined},
        {"fuzzed", ReadTestFile("jpeg-huffman-table-of-too-many-codes.jpg"), tooMany},
        {"a fuzzed screenshot", ReadTestFile("jpeg-screenshot-huffman-table-of-too-many-codes.jpg"),
         tooMany},
        {"fuzzed, an AC table missing",
         ReadTestFile("jpeg-scan-with-an-undefined-huffman-table.jpg"), undefined},
    };
    for (const auto& [name, bytes, error] : cases) {
        EXPECT_EQ(Image::Decode(bytes).error, error) << name;
    }
    // Full tables that are defined in time are the decoder's to judge.
    const std::string judged = Image::Decode(Jpeg({HuffmanTable('\x00', 256), ac, scan})).error;
    // 256 codes is the largest count the check lets through. The decoder may still fail with a
    // reason of its own; the test only rules out the two messages above.
    EXPECT_EQ(judged.find("Huffman table"), std::string::npos) << judged;
}

TEST(ImageTest, FlipVerticallyReversesTheRows) {
    Image image = Gradient(2, 3, 3);
    const std::vector<std::uint8_t> before = PixelsOf(image);
    image.FlipVertically();
    const std::vector<std::uint8_t> after = PixelsOf(image);
    // A row is 2 pixels of 3 channels, 6 bytes. With three rows the middle one must stay where it
    // is.
    const auto row = [](const std::vector<std::uint8_t>& pixels, int y) {
        return std::vector<std::uint8_t>(pixels.begin() + y * 6, pixels.begin() + y * 6 + 6);
    };
    EXPECT_EQ(row(after, 0), row(before, 2));
    EXPECT_EQ(row(after, 1), row(before, 1));
    EXPECT_EQ(row(after, 2), row(before, 0));
}

TEST(ImageTest, MisuseIsReportedAndLeavesASafeResult) {
    // The capture has to exist before the first bad constructor call. The list is compared whole
    // and in order, so the calls that are fine, such as IsEmpty, must log no error.
    Testing::LogCapture capture;
    const Image twoChannels(4, 4, 2);
    EXPECT_TRUE(twoChannels.IsEmpty());
    const Image negative(-1, 4, 3);
    EXPECT_TRUE(negative.IsEmpty());
    EXPECT_TRUE(negative.EncodePng().empty());
    EXPECT_TRUE(negative.Pixel(0, 0).empty());
    const Image small(2, 2, 3);
    EXPECT_FALSE(small.EncodeJpeg(0).empty());
    EXPECT_TRUE(small.Pixel(2, 0).empty());
    EXPECT_EQ(capture.Errors(),
              (std::vector<std::string>{
                  "Image::Image(): 2 channels are not supported; use 3 (RGB) or 4 (RGBA)",
                  "Image::Image(): a -1 x 4 image is not possible; width and height must be 0 or "
                  "more and the pixels must fit in 2 GiB",
                  "Image::EncodePng(): the image is empty; there is nothing to encode",
                  "Image::Pixel(): pixel (0, 0) is outside the 0 x 0 image",
                  "Image::EncodeJpeg(): quality 0 is outside 1..100; using 1",
                  "Image::Pixel(): pixel (2, 0) is outside the 2 x 2 image",
              }));
}

}  // namespace
