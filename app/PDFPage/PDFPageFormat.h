#pragma once
// What nuvex-pdf-page and the editor (LabelRuler/PDFImage.cpp) agree on: the
// first line of a rendered page, "NUVEXPAGE <width> <height>", and the
// largest page either of them takes.
namespace PDFPageFormat {
inline constexpr char kHeaderTag[] = "NUVEXPAGE";
// A page at 300 dpi larger than this many pixels (an A0 sheet is about
// 140 million) is refused rather than allocated.
inline constexpr double kMaxPixels = 200e6;
// Nor may either side be longer than this many pixels: a PDF page is at most
// 200 inches a side (60,000 pixels at 300 dpi) unless its user unit enlarges
// it, and a strip of one pixel's width must not pass for a small page.
inline constexpr double kMaxSide = 1 << 17;

// A page as the reader measures it before rendering, in pixels.
inline bool measureFits(double width, double height) {
    return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide && width * height <= kMaxPixels;
}
// A rendered picture, which may be a row and a column larger than the page's
// measure: one within it is at most kMaxPixels + 2 * kMaxSide + 1 pixels.
inline bool pictureFits(long long width, long long height) {
    const double across = double(width - 1), down = double(height - 1);
    return width >= 1 && height >= 1 && across <= kMaxSide && down <= kMaxSide && across * down <= kMaxPixels;
}
}  // namespace PDFPageFormat
