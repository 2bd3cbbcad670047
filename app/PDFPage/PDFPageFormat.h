#pragma once
// What nuvex-pdf-page and the editor (LabelRuler/PDFImage.cpp) agree on: the
// first line of a rendered page, "NUVEXPAGE <width> <height>", and the
// largest page either of them takes.
namespace PDFPageFormat {
inline constexpr char kHeaderTag[] = "NUVEXPAGE";
// A page at 300 dpi larger than this many pixels (an A0 sheet is about
// 140 million) is refused rather than allocated.
inline constexpr double kMaxPixels = 200e6;
}  // namespace PDFPageFormat
