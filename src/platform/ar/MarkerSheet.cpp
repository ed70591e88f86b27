/*
 * Lays out one marker with an optional caption on a page and writes it as a PNG and as a PDF. Both
 * renderers take their cells from CellsOf() and their millimetres from Place(), so the two files
 * show the same sheet; they differ in the final step to pixels or points. Validate() guards both
 * renderers and Write(), because the layout assumes a known id and a marker that fits. The PDF is
 * put together by hand as text, with byte offsets gathered on the way.
 */
#include "platform/ar/MarkerSheet.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <system_error>
#include <vector>

#include <opencv2/imgproc.hpp>

#include "platform/ar/detail/OpenCvMarkers.h"

namespace Engine {
namespace {

// Kept free at the left and right; Validate() takes it off the page width twice.
constexpr double kMarginMm = 10.0;
constexpr double kTopMm = 30.0;
constexpr double kCaptionGapMm = 12.0;
// Used as the font size of the PDF caption; the PNG caption has a fixed scale of its own.
constexpr double kCaptionHeightMm = 5.0;
// PDF measures in points of 1/72 inch, and an inch has 25.4 mm.
constexpr double kPointsPerMm = 72.0 / 25.4;
constexpr double kPixelsPerMm = MarkerSheet::kDotsPerInch / 25.4;

// The marker's cells (black border included), row 0 at the top; true is black.
struct MarkerCells {
    int count = 0;
    std::vector<bool> black;
};

MarkerCells CellsOf(MarkerDictionary dictionary, int id) {
    const cv::Ptr<cv::aruco::Dictionary> family = ArDetail::GetDictionary(dictionary);
    MarkerCells cells;
    // The black border adds one cell on either side: a 4x4 marker has 6 cells across.
    cells.count = family->markerSize + 2;
    cv::Mat bits;
    // Drawn with as many pixels as there are cells, so one pixel stands for one cell.
    cv::aruco::drawMarker(family, id, cells.count, bits, 1);
    for (int row = 0; row < cells.count; ++row) {
        for (int column = 0; column < cells.count; ++column) {
            cells.black.push_back(bits.at<std::uint8_t>(row, column) < 128);
        }
    }
    return cells;
}

// Where the black square's top-left corner lies, in millimetres from the page's top left.
struct Placement {
    double left = 0;
    double top = kTopMm;
    double side = 0;
    double cell = 0;
};

// Centres the marker across the page. A marker of 0.06 m with 6 cells has a side of 60 mm and
// cells of 10 mm; on a page 210 mm wide its left edge is at 75 mm and its top at 40 mm.
Placement Place(const MarkerSheet& sheet, int cellCount) {
    Placement placement;
    placement.side = sheet.size * 1000.0;
    placement.cell = placement.side / cellCount;
    placement.left = (MarkerSheet::kPageWidthMm - placement.side) / 2.0;
    // The white quiet zone of one cell is the paper itself.
    placement.top = kTopMm + placement.cell;
    return placement;
}

std::string AsciiCaption(const std::string& caption) {
    std::string text;
    for (const char c : caption) {
        text += (c >= 32 && c < 127) ? c : '?';
    }
    return text;
}

// stb writes no resolution; a pHYs chunk after the header tells printing programs it is 300 dpi.
std::string WithResolution(std::string png) {
    // The PNG signature, the length and type of the header chunk, its 13 bytes of data and its
    // checksum: 33 bytes.
    constexpr std::size_t kAfterHeader = 8 + 8 + 13 + 4;
    // Too short to hold a header, such as an empty string, so there is no place to insert at.
    if (png.size() < kAfterHeader) {
        return png;
    }
    // The CRC-32 that PNG prescribes for its chunks, taken bit by bit; speed does not matter for
    // 13 bytes.
    const auto crc32 = [](const std::string& bytes) {
        std::uint32_t crc = 0xFFFFFFFFu;
        for (const char c : bytes) {
            crc ^= static_cast<std::uint8_t>(c);
            for (int bit = 0; bit < 8; ++bit) {
                // Subtracting the low bit from 0 gives all ones or all zeros, so the polynomial is
                // applied just when that bit was set.
                crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
            }
        }
        return crc ^ 0xFFFFFFFFu;
    };
    // PNG stores its integers with the highest byte first.
    const auto bigEndian = [](std::uint32_t value) {
        std::string bytes(4, '\0');
        for (int i = 0; i < 4; ++i) {
            bytes[static_cast<std::size_t>(i)] = static_cast<char>((value >> (24 - 8 * i)) & 0xFF);
        }
        return bytes;
    };
    // PNG counts pixels per metre: 300 dpi becomes 11811.
    const auto perMetre = static_cast<std::uint32_t>(std::lround(kPixelsPerMm * 1000.0));
    // The same density across and down, then unit 1, which means metres.
    const std::string body = "pHYs" + bigEndian(perMetre) + bigEndian(perMetre) + '\1';
    // The length 9 covers the data alone (4 + 4 + 1), while the checksum covers the type as well.
    // The chunk has to stand before the picture data, which this place ensures.
    png.insert(kAfterHeader, bigEndian(9) + body + bigEndian(crc32(body)));
    return png;
}

std::string Number(double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.3f", value);
    return buffer;
}

}  // namespace

// Returns an empty string when the sheet can be made, otherwise the reason why not.
std::string MarkerSheet::Validate() const {
    const int count = MarkerCount(dictionary);
    if (id < 0 || id >= count) {
        return "the marker id " + std::to_string(id) + " is not in the dictionary; give 0 to " +
               std::to_string(count - 1);
    }
    const int cells = ArDetail::GetDictionary(dictionary)->markerSize + 2;
    // The width with a quiet cell on either side: 60 mm at 6 cells takes up 80 mm.
    const double printed = size * 1000.0 * (cells + 2) / cells;
    // Written as a negated comparison so that a NaN size is refused too. On a page 210 mm wide the
    // limit is 190 mm, so a 6-cell marker may have 142.5 mm. Height needs no check: the caption's
    // baseline then lies at most 30 + 190 + 12 = 232 mm down.
    if (!(size > 0.0f) || printed > kPageWidthMm - 2 * kMarginMm) {
        return "a marker of " + Number(size * 1000.0) +
               " mm with its white margin does not fit on an A4 page; give up to " +
               Number((kPageWidthMm - 2 * kMarginMm) * cells / (cells + 2)) + " mm";
    }
    return {};
}

Image MarkerSheet::RenderPage() const {
    // An invalid sheet gives an empty image; the reason has to be asked from Validate().
    if (!Validate().empty()) {
        return {};
    }
    const int width = static_cast<int>(std::lround(kPageWidthMm * kPixelsPerMm));
    const int height = static_cast<int>(std::lround(kPageHeightMm * kPixelsPerMm));
    cv::Mat page(height, width, CV_8UC3, cv::Scalar(255, 255, 255));
    const MarkerCells cells = CellsOf(dictionary, id);
    const Placement placement = Place(*this, cells.count);
    const auto pixel = [](double mm) { return static_cast<int>(std::lround(mm * kPixelsPerMm)); };
    for (int row = 0; row < cells.count; ++row) {
        for (int column = 0; column < cells.count; ++column) {
            // The cells are stored row after row. White ones are skipped because the page starts
            // out white.
            if (!cells.black[static_cast<std::size_t>(row * cells.count + column)]) {
                continue;
            }
            // Edges from the rounded cell boundaries, so neighbouring cells leave no gaps.
            const int x0 = pixel(placement.left + column * placement.cell);
            const int x1 = pixel(placement.left + (column + 1) * placement.cell);
            const int y0 = pixel(placement.top + row * placement.cell);
            const int y1 = pixel(placement.top + (row + 1) * placement.cell);
            cv::rectangle(page, cv::Rect(x0, y0, x1 - x0, y1 - y0), cv::Scalar(0, 0, 0),
                          cv::FILLED);
        }
    }
    const std::string caption = AsciiCaption(this->caption);
    if (!caption.empty()) {
        const double scale = 2.0;
        const int thickness = 3;
        int baseline = 0;
        const cv::Size text =
            cv::getTextSize(caption, cv::FONT_HERSHEY_SIMPLEX, scale, thickness, &baseline);
        // The baseline of the text, below the quiet zone, so the caption cannot disturb detection
        // of the marker.
        const int y = pixel(placement.top + placement.side + placement.cell + kCaptionGapMm);
        cv::putText(page, caption, cv::Point((width - text.width) / 2, y), cv::FONT_HERSHEY_SIMPLEX,
                    scale, cv::Scalar(0, 0, 0), thickness, cv::LINE_AA);
    }
    return ArDetail::ToImage(page);
}

// Builds the whole PDF in memory: first the drawing commands, then the objects that hold them,
// then the table of their positions. An invalid sheet gives an empty string.
std::string MarkerSheet::RenderPdf() const {
    if (!Validate().empty()) {
        return {};
    }
    const MarkerCells cells = CellsOf(dictionary, id);
    const Placement placement = Place(*this, cells.count);
    const double pageHeight = kPageHeightMm * kPointsPerMm;
    // Sets the fill colour to black for the marker and the caption.
    std::string content = "0 g\n";
    for (int row = 0; row < cells.count; ++row) {
        for (int column = 0; column < cells.count; ++column) {
            if (!cells.black[static_cast<std::size_t>(row * cells.count + column)]) {
                continue;
            }
            const double x = (placement.left + column * placement.cell) * kPointsPerMm;
            // PDF measures upwards from the bottom of the page, and a rectangle starts at its
            // lower corner, hence the subtraction and row + 1.
            const double y =
                pageHeight - (placement.top + (row + 1) * placement.cell) * kPointsPerMm;
            const double side = placement.cell * kPointsPerMm;
            content +=
                Number(x) + " " + Number(y) + " " + Number(side) + " " + Number(side) + " re\n";
        }
    }
    // Fills all the rectangles gathered above in one go, so cells that touch belong to one shape.
    content += "f\n";
    const std::string caption = AsciiCaption(this->caption);
    if (!caption.empty()) {
        std::string escaped;
        for (const char c : caption) {
            // Brackets delimit a PDF string and the backslash escapes, so these three need a
            // backslash in front.
            if (c == '(' || c == ')' || c == '\\') {
                escaped += '\\';
            }
            escaped += c;
        }
        const double fontSize = kCaptionHeightMm * kPointsPerMm;
        // Helvetica averages about half an em per character; close enough to centre a caption.
        const double x = kPageWidthMm * kPointsPerMm / 2.0 -
                         0.27 * fontSize * static_cast<double>(caption.size());
        // The same distance below the marker as in the PNG, measured from the bottom.
        const double y =
            pageHeight -
            (placement.top + placement.side + placement.cell + kCaptionGapMm) * kPointsPerMm;
        content += "BT /F1 " + Number(fontSize) + " Tf " + Number(x) + " " + Number(y) + " Td (" +
                   escaped + ") Tj ET\n";
    }

    // The order matters: an object's number is its place in this list plus one, and the references
    // such as "4 0 R" rely on it. The stream's length is taken after the caption has been added
    // and escaped.
    const std::vector<std::string> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + Number(kPageWidthMm * kPointsPerMm) + " " +
            Number(pageHeight) + "] /Contents 4 0 R /Resources << /Font << /F1 5 0 R >> >> >>",
        "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>"};
    std::string pdf = "%PDF-1.4\n";
    std::vector<std::size_t> offsets;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        // Taken before the object is appended, so it points at the object's number. The first one
        // is 9, the length of the version line.
        offsets.push_back(pdf.size());
        pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const std::size_t xref = pdf.size();
    // One entry more than there are objects, because entry 0 is the head of the list of free
    // objects.
    pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (const std::size_t offset : offsets) {
        char entry[24];
        // An entry must be exactly 20 bytes long, which is why a space stands before the line
        // break.
        std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offset);
        pdf += entry;
    }
    // Readers start from the end of the file: startxref leads to the table, and the table to the
    // objects.
    pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1) +
           " /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    return pdf;
}

// Checks the sheet and the name before touching the disk, so a refused call leaves no folder
// behind. A false result comes with the error set.
bool MarkerSheet::Write(const std::filesystem::path& folder, const std::string& name,
                        std::string& error) const {
    if (std::string problem = Validate(); !problem.empty()) {
        error = std::move(problem);
        return false;
    }
    // Names come from series keys; they must not reach outside the folder.
    if (name.empty() || name == "." || name == ".." ||
        name.find_first_of("/\\") != std::string::npos) {
        error = "the marker sheet name \"" + name + "\" is not a plain file name";
        return false;
    }
    std::error_code code;
    // An existing folder is no error here.
    std::filesystem::create_directories(folder, code);
    if (code) {
        error = "the folder \"" + folder.string() + "\" cannot be made: " + code.message();
        return false;
    }
    // Both files are rendered before the first is opened.
    const struct {
        std::filesystem::path file;
        std::string bytes;
    } files[] = {{folder / (name + ".png"), WithResolution(RenderPage().EncodePng())},
                 {folder / (name + ".pdf"), RenderPdf()}};
    // Existing files are replaced. If the PDF fails, the PNG written before it stays.
    for (const auto& [file, bytes] : files) {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Flushing brings out a late write error such as a full disk. A file that could not be
        // opened is caught here as well, since its stream has already failed.
        if (!out.flush()) {
            error = "the marker sheet \"" + file.string() + "\" cannot be written";
            return false;
        }
    }
    return true;
}

}  // namespace Engine
