#pragma once

#include <cstdint>

// Halftoning of 8-bit grey rows (0 black .. 255 white) into dot rows: a written
// byte is 0xFF for a dot and 0x00 for none. Source and destination may be the
// same buffer; rows advance by `stride` in both. Every function returns one of
// the HTNLIB_* codes.
enum : int {
    HTNLIB_OK = 0,
    HTNLIB_ERR_NULL = 2,   // source or destination missing
    HTNLIB_ERR_WIDTH = 3,  // width of 32768 or more
};

// Widest line the error lines hold.
constexpr int HTNLIB_MAX_WIDTH = 32767;
// Entry x of an error line sits at x + 3, so x - 2 .. x + 1 stay inside it.
constexpr int HTNLIB_ERROR_LINE = HTNLIB_MAX_WIDTH + 6;

struct HTNLIB_NaiveBinarizeContext {
    int16_t threshold = 128;
};

struct HTNLIB_DitherContext {
    uint16_t row = 0;
};

// Large (three full error lines); callers keep it on the heap.
struct HTNLIB_ErrorDiffusionContext {
    uint16_t row = 0;
    int16_t lines[3][HTNLIB_ERROR_LINE] = {};
    int16_t initialised = 0;
};

int HTNLIB_InitNaiveBinarize(HTNLIB_NaiveBinarizeContext* context);
int HTNLIB_NaiveBinarize(const unsigned char* src, unsigned char* dst, uint16_t width, uint16_t stride,
                         uint16_t height, HTNLIB_NaiveBinarizeContext* context);

int HTNLIB_InitDither(HTNLIB_DitherContext* context);
int HTNLIB_Dither(const unsigned char* src, unsigned char* dst, uint16_t width, uint16_t stride,
                  uint16_t height, HTNLIB_DitherContext* context);

int HTNLIB_InitErrorDiffusion(HTNLIB_ErrorDiffusionContext* context);
int HTNLIB_ErrorDiffusion(const unsigned char* src, unsigned char* dst, uint16_t width, uint16_t stride,
                          uint16_t height, HTNLIB_ErrorDiffusionContext* context);

extern const unsigned char tbl_Dither[64];
extern const unsigned char tbl_LUT_DITHER[256];
extern const unsigned char tbl_LUT_ERRORDIFFUSION[256];
extern const signed char tbl_BlueNoise[1024];
extern const signed char tbl_WhiteNoise[1024];
