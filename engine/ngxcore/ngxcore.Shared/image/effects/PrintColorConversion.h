#pragma once
// Reduction of 24-bit pixels to the two printing colours of a black-and-red
// medium on white. Each pixel splits into a red strength and a darkness;
// both planes are binarised and merged so that black wins over red. Every
// function answers 0 for success and -1 for failure.
#include <cstdint>

namespace ngxcore {

// The tone error diffusion uses for a plane value.
extern const unsigned char PGM_TBL[256];

// Error rows of the diffusion: the row being binarised and the next two.
// They belong to the caller, start at zero and carry the error from one band
// of a picture to the next.
struct DiffusionRows {
    int32_t* row0;
    int32_t* row1;
    int32_t* row2;
};

// Plane rows advance by width + (stride - 3 x width) bytes; stride is that
// of the RGB rows and at least 3 x width.
int ConvRgbToRedBlack(const unsigned char* rgb, unsigned width, unsigned stride, int height,
                      unsigned char* redPlane, unsigned char* blackPlane);
int BinarizeThreshold(unsigned char* plane, unsigned width, unsigned stride, int height, unsigned threshold);
int BinarizeDither(unsigned char* plane, unsigned width, unsigned stride, int height, unsigned matrixWidth,
                   unsigned matrixHeight, const unsigned char* matrix, int* phase);
int BinarizeErrorDiffusion(unsigned char* plane, unsigned width, unsigned stride, int height,
                           unsigned threshold, DiffusionRows* rows);
// out: 2 where first is 1, else 1 where second is 1, else 0.
int MergeBinaryToTermany(const unsigned char* first, const unsigned char* second, unsigned width,
                         unsigned stride, int height, unsigned char* out);
int MakeBicolorTernaryThreshold(const unsigned char* rgb, unsigned width, unsigned stride, int height,
                                unsigned threshold, unsigned char* out);
int MakeBicolorTernaryDither(const unsigned char* rgb, unsigned width, unsigned stride, int height,
                             unsigned matrixWidth, unsigned matrixHeight, const unsigned char* matrix,
                             int* phase, unsigned char* out);
int MakeBicolorTernaryErrorDiffusion(const unsigned char* rgb, unsigned width, unsigned stride, int height,
                                     unsigned threshold, DiffusionRows* redRows, DiffusionRows* blackRows,
                                     unsigned char* out);
// Rewrites the rows in place as white, red and black; colorMode 0 only.
int ConvReducedColorErrorDiffusion(unsigned char* rgb, unsigned width, unsigned stride, int height,
                                   int colorMode, int threshold);

}  // namespace ngxcore
