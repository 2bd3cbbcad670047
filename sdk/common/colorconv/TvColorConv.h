#pragma once

#include <cstdint>

// Plain functions that turn RGB rows (3 bytes a pixel, red first) into the
// planes of a black-and-red medium. Planes hold one byte a pixel: an intensity
// (0 nothing .. 255 full) before binarisation, 0 or 1 after it. The ternary image
// is 0 white, 1 red, 2 black. Everything returns 0, or -1 for a missing pointer
// or a failed allocation, unless said otherwise.

// Error rows of one plane, width entries each, kept by the caller (zeroed at the
// start of a page) so that diffusion runs on across calls made row by row; the
// pointers are left rotated for the next call.
struct TvErrorContext {
    int* current = nullptr;
    int* next = nullptr;
    int* afterNext = nullptr;
};

extern const uint8_t PGM_TBL[256];

int ConvRgbToRedBlack(const uint8_t* rgb, unsigned width, unsigned stride, unsigned height, uint8_t* red,
                      uint8_t* black);
int BinarizeThreshold(uint8_t* plane, unsigned width, unsigned stride, int height, unsigned threshold);
int BinarizeDither(uint8_t* plane, unsigned width, unsigned stride, int height, unsigned matrixWidth,
                   unsigned matrixHeight, const uint8_t* matrix, int* phase);
int BinarizeErrorDiffusion(uint8_t* plane, unsigned width, unsigned stride, int height, unsigned threshold,
                           TvErrorContext* context);
int MergeBinaryToTermany(const uint8_t* black, const uint8_t* red, unsigned width, unsigned stride, int height,
                         uint8_t* ternary);
int MakeBicolorTernaryThreshold(const uint8_t* rgb, unsigned width, unsigned stride, unsigned height,
                                int threshold, uint8_t* ternary);
int MakeBicolorTernaryDither(const uint8_t* rgb, unsigned width, unsigned stride, unsigned height,
                             int matrixWidth, int matrixHeight, const uint8_t* matrix, int* phase,
                             uint8_t* ternary);
int MakeBicolorTernaryErrorDiffusion(const uint8_t* rgb, unsigned width, unsigned stride, unsigned height,
                                     int threshold, TvErrorContext* red, TvErrorContext* black,
                                     uint8_t* ternary);
// Rewrites the image in place to white, red and black; `reserved` must be 0.
int ConvReducedColorErrorDiffusion(uint8_t* rgb, unsigned width, int stride, unsigned height, int reserved,
                                   int threshold);

// Colour effect: three 256-entry curves (red, green, blue) in one 768-byte table.
int MakeColorEffectTable(int16_t brightness, int16_t contrast, int16_t red, int16_t green, int16_t blue,
                         uint8_t* table);
void TvMakeColorEffectTable(int16_t brightness, int16_t contrast, int16_t red, int16_t green, int16_t blue,
                            uint8_t* table);
// `levels` holds three channels of (low, middle, high).
void TvMakeColorEffectTableMain(int16_t brightness, int16_t contrast, int16_t red, int16_t green, int16_t blue,
                                int* levels);
// Natural cubic spline through (xs[i], ys[i]) evaluated at 0 .. count - 1; 1 on
// success, 0 on a failed allocation or unusable knots.
int CorrectSplineColorEffect(const int* xs, const float* ys, int n, float* out, int count);
void ExecColorEffect(uint8_t* rgb, unsigned width, unsigned stride, int height, const uint8_t* table);
