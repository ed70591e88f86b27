#pragma once
// A printable sheet for one marker: an A4 page with the marker at its true printed size and a
// caption under it, as a 300 dpi PNG and as a one-page PDF drawn in vectors.

#include <filesystem>
#include <string>

#include "platform/ar/MarkerDictionary.h"
#include "platform/codec/Image.h"

namespace Engine {

struct MarkerSheet {
    MarkerDictionary dictionary = MarkerDictionary::Aruco4x4;
    int id = 0;
    // The black square's side in metres: what the tracker is told the marker's size is.
    float size = 0.12f;
    // Printed under the marker; ASCII, other characters print as '?'.
    std::string caption;

    static constexpr int kDotsPerInch = 300;
    static constexpr double kPageWidthMm = 210.0;
    static constexpr double kPageHeightMm = 297.0;

    // What makes the sheet unprintable (an id the dictionary lacks, a size that does not fit the
    // page), or empty.
    [[nodiscard]] std::string Validate() const;

    // The page, 2480 x 3508 RGB pixels. Empty when Validate() fails.
    [[nodiscard]] Image RenderPage() const;
    // The page as a PDF file's bytes. Empty when Validate() fails.
    [[nodiscard]] std::string RenderPdf() const;

    // `folder`/`name`.png (with its 300 dpi recorded) and `folder`/`name`.pdf, the folder made
    // when missing. False, with `error` set, when the sheet is invalid, the name is not a plain
    // file name or a file cannot be written.
    bool Write(const std::filesystem::path& folder, const std::string& name,
               std::string& error) const;
};

}  // namespace Engine
