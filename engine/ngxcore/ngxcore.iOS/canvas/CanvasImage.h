#pragma once
// Images the canvas draws: pixel rows of engine bitmaps, BMP images and
// coverage masks, held in a Cairo surface of the matching format.
//
// The drawing calls place an image the way the engine's drawing code was
// written for: the image's first row lands at the larger y of the target
// rectangle in the current user space. The canvas then turns or flips the
// user space to show a picture upright, as the callers expect.
#include <cairo.h>

#include <cstdint>
#include <vector>

#include "canvas/CairoHandles.h"
#include "gdi/GdiRecords.h"

namespace ngxcore {

class CanvasImage {
public:
    // Colour rows: 32 bits a pixel as B, G, R and a straight alpha, or 24
    // bits as B, G, R. Rows are stride bytes apart; false when the sizes do
    // not describe a real image.
    bool SetColour32(const unsigned char* rows, int width, int height, int stride);
    bool SetColour24(const unsigned char* rows, int width, int height, int stride);
    // A mask from grey rows, one byte a pixel: black paints fully and white
    // not at all.
    bool SetGreyMask(const unsigned char* rows, int width, int height, int stride);
    // A mask from 1-bit rows, most significant bit first: a 0 bit (black in
    // the black-and-white palette) paints.
    bool SetBitMask(const unsigned char* rows, int width, int height, int stride);
    // A mask from coverage bytes: 255 paints fully.
    bool SetCoverage(const unsigned char* rows, int width, int height, int stride);
    // The image of an engine bitmap by its depth: 32 and 24 bits are colour,
    // 8 and 1 bits a mask. False for depths that make no image.
    bool SetBitmap(const tagBITMAP& bitmap);
    // Draws an image surface someone else keeps, through a new reference;
    // false for none.
    bool Share(cairo_surface_t* surface);

    bool IsValid() const { return surface_ != nullptr; }
    bool IsMask() const { return mask_; }
    int Width() const { return width_; }
    int Height() const { return height_; }

    // Limits the image to the part (x, y, w, h), counted from its first row;
    // the part is cut to the image, and false when nothing is left.
    bool Crop(int x, int y, int w, int h);

    // Paints the image into (x, y, w, h) of the current user space with the
    // context's operator, smoothing when asked.
    void Draw(cairo_t* cr, double x, double y, double w, double h, bool smooth) const;
    // Paints the context's current source through the mask over (x, y, w, h).
    void Mask(cairo_t* cr, double x, double y, double w, double h, bool smooth) const;

private:
    bool Allocate(cairo_format_t format, int width, int height);
    // The body of the Set* calls: checks the sizes against rowBytes, makes a
    // surface of format and fills each row by convert(source, destination).
    template <typename ConvertRow>
    bool Fill(const unsigned char* rows, int width, int height, int stride, int64_t rowBytes,
              cairo_format_t format, bool mask, ConvertRow convert);
    CairoPatternPtr MakePattern(double x, double y, double w, double h, bool smooth) const;
    // Draw and Mask: the pattern clipped to (x, y, w, h), painted as the
    // source or used as the mask.
    void Paint(cairo_t* cr, double x, double y, double w, double h, bool smooth, bool asMask) const;

    std::vector<uint32_t> pixels_;  // word-aligned rows for Cairo
    CairoSurfacePtr surface_;
    bool mask_ = false;
    int width_ = 0, height_ = 0;
    int cropX_ = 0, cropY_ = 0, cropW_ = 0, cropH_ = 0;
};

}  // namespace ngxcore
