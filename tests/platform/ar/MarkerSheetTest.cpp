#include "platform/ar/MarkerSheet.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <glm/geometric.hpp>

#include "platform/ar/ArucoMarkerTracker.h"

namespace {

using Engine::MarkerSheet;

// The black square's extent along the page's middle row of the marker, in pixels.
int BlackWidth(const Engine::Image& page, int row) {
    int first = -1;
    int last = -1;
    for (int x = 0; x < page.Width(); ++x) {
        if (page.Pixel(x, row)[0] < 128) {
            first = first < 0 ? x : first;
            last = x;
        }
    }
    return first < 0 ? 0 : last - first + 1;
}

TEST(MarkerSheetTest, ThePageIsA4At300DpiWithTheMarkerAtItsPrintedSize) {
    MarkerSheet sheet;
    sheet.id = 12;
    sheet.size = 0.12f;
    sheet.caption = "Series 3 (Oak) - 120 mm";
    const Engine::Image page = sheet.RenderPage();
    ASSERT_EQ(page.Width(), 2480);
    ASSERT_EQ(page.Height(), 3508);
    // 120 mm at 300 dpi; the first marker row below the border is black at both edges.
    const int topRow = static_cast<int>((30.0 + 120.0 / 6) / 25.4 * 300) + 5;
    EXPECT_NEAR(BlackWidth(page, topRow), 1417, 2);
}

// The page is drawn upright without any pose maths, so it pins down the tracker's axes: seen
// straight on, the marker's top edge is up in the camera and its face points back at it.
TEST(MarkerSheetTest, TheTrackerFindsThePrintedMarkerUprightAndFacingTheCamera) {
    MarkerSheet sheet;
    sheet.id = 12;
    sheet.size = 0.12f;
    const Engine::Image page = sheet.RenderPage();
    Engine::ArucoMarkerTracker tracker;
    tracker.AddMarker(12, 0.12f);
    tracker.Track(page, 0.0);
    const Engine::TrackedMarker* found = tracker.Find(12);
    ASSERT_EQ(found->state, Engine::TrackingState::Detected);
    const glm::quat rotation = found->pose.rotation;
    EXPECT_GT(glm::dot(rotation * glm::vec3(0, 0, 1), glm::vec3(0, 1, 0)), 0.99f);
    EXPECT_GT(glm::dot(rotation * glm::vec3(0, 1, 0), glm::vec3(0, 0, -1)), 0.99f);
    EXPECT_GT(glm::dot(rotation * glm::vec3(1, 0, 0), glm::vec3(1, 0, 0)), 0.99f);
    // In the upper half of the page, centred across it.
    EXPECT_GT(found->pose.position.y, 0.0f);
    EXPECT_NEAR(found->pose.position.x, 0.0f, 0.002f);
}

TEST(MarkerSheetTest, ThePdfIsOnePageWithAValidCrossReference) {
    MarkerSheet sheet;
    sheet.id = 3;
    sheet.caption = "a (b) \\ c";
    const std::string pdf = sheet.RenderPdf();
    ASSERT_TRUE(pdf.starts_with("%PDF-1.4\n"));
    EXPECT_TRUE(pdf.ends_with("%%EOF\n"));
    EXPECT_NE(pdf.find("/MediaBox [0 0 595.276 841.890]"), std::string::npos);
    EXPECT_NE(pdf.find("(a \\(b\\) \\\\ c) Tj"), std::string::npos);
    // startxref names the table, and the table the offset of every object.
    const std::size_t start = pdf.rfind("startxref\n") + 10;
    const std::size_t xref = std::stoul(pdf.substr(start));
    ASSERT_EQ(pdf.compare(xref, 4, "xref"), 0);
    for (int object = 1; object <= 5; ++object) {
        const std::size_t entry = xref + 9 + 20 * static_cast<std::size_t>(object);
        const std::size_t offset = std::stoul(pdf.substr(entry, 10));
        EXPECT_EQ(pdf.compare(offset, 7, std::to_string(object) + " 0 obj"), 0) << object;
    }
}

TEST(MarkerSheetTest, WritesPngAndPdfAndRefusesWhatCannotBePrinted) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / "korvan-marker-sheets";
    std::filesystem::remove_all(folder);
    MarkerSheet sheet;
    sheet.id = 1;
    std::string error;
    ASSERT_TRUE(sheet.Write(folder / "sheets", "series-1", error)) << error;
    std::ifstream png(folder / "sheets" / "series-1.png", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(png)),
                            std::istreambuf_iterator<char>());
    // 300 dpi is 11811 pixels a metre, both ways.
    EXPECT_NE(bytes.find(std::string("pHYs\0\0\x2E\x23\0\0\x2E\x23\x01", 13)), std::string::npos);
    ASSERT_TRUE(Engine::Image::Decode(bytes));
    EXPECT_TRUE(std::filesystem::file_size(folder / "sheets" / "series-1.pdf") > 0);

    const struct {
        int id;
        float size;
        const char* name;
        const char* error;
    } cases[] = {
        {250, 0.1f, "a", "the marker id 250 is not in the dictionary; give 0 to 249"},
        {-1, 0.1f, "a", "the marker id -1 is not in the dictionary"},
        {0, 0.0f, "a", "does not fit on an A4 page; give up to 142.500 mm"},
        {0, 0.1f, "../escape", "is not a plain file name"},
        {0, 0.1f, "", "is not a plain file name"},
    };
    for (const auto& c : cases) {
        MarkerSheet bad;
        bad.id = c.id;
        bad.size = c.size;
        EXPECT_FALSE(bad.Write(folder, c.name, error)) << c.id;
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
    EXPECT_FALSE(std::filesystem::exists(folder.parent_path() / "escape.png"));
    std::filesystem::remove_all(folder);
}

}  // namespace
