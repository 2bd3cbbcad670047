#pragma once
// The toolbox for bitmaps held as the in-memory image of a BMP file: a
// 14-byte file header, a 40-byte info header, the colour table and rows
// padded to four bytes, bottom row first. Except for the object form, every
// operation is static and works on the caller's bytes; these trust the
// headers they read, so bytes from outside pass IsTrustedBmpImage or
// AdmitBmpImage (BmpImageCheck.h) first. Every returned block is new and the
// caller's.
//
// The colour effects of the class are built in the image effects area
// (image/effects, target ngx_image_effects).
#include <array>
#include <cstdint>
#include <string>

#include "gdi/GdiRecords.h"
#include "gdi/NxBitmap.h"
#include "image/BitmapFormat.h"

namespace ngxcore {

class CImportImage;

struct __attribute__((packed)) tagBITMAPFILEHEADER {
    uint16_t bfType;
    uint32_t bfSize;
    uint16_t bfReserved1;
    uint16_t bfReserved2;
    uint32_t bfOffBits;
};
static_assert(sizeof(tagBITMAPFILEHEADER) == 14);

struct tagRGBTRIPLE {
    uint8_t rgbtBlue;
    uint8_t rgbtGreen;
    uint8_t rgbtRed;
};

// The record of the automatic photo enhancement (Hokutosei).
struct hokuto_st_tag {
    int32_t type;  // mid point: 0 peak, 1 mean, 2 median, 3 half range
    int32_t mid_level;
    double high_percent;
    double low_percent;
    int32_t area_left;
    int32_t area_bottom;
    int32_t area_width;
    int32_t area_height;
    int32_t sharpen;
    int32_t sharpen_weight;
    int32_t gray_mode;  // 1 grey before, 2 grey after
    int32_t use_curve;
    int32_t curve;
    int32_t band;  // 1 last third of the sample rows, 2 first third, other all
};

class CBit_map {
public:
    // The object form: the bytes of one file.
    CBit_map(const char16_t* path, CImportImage* import);
    ~CBit_map() = default;
    CBit_map(const CBit_map&) = delete;
    CBit_map& operator=(const CBit_map&) = delete;
    // A BMP file image of the file: a copy of a plain one, the decoder's
    // rebuild of any other BMP; null when the bytes are not a usable BMP.
    ByteArray BitmapReader();
    bool IsBitmapFile() const;

    // Header arithmetic and locators. info is a 40-byte info header (the start
    // of a packed DIB), file a BMP file image.
    static bool IsBitmapFile(const unsigned char* p);
    static tagBITMAPFILEHEADER GetFileHFromInfoH(const void* info);
    static uint32_t GetTotalBMPfileSize(const void* info);
    static uint16_t GetColorTableSize(const void* info);
    static uint16_t GetColorTableSize(uint16_t bitCount, uint32_t compression);
    static uint32_t GetColorTableCount(const void* info);
    static uint32_t GetImageSize(const void* info);
    static unsigned char* GetInfoHeader(unsigned char* file) { return file ? file + 14 : nullptr; }
    static unsigned char* GetInfoHeader(tagBITMAPFILEHEADER* file) {
        return file ? reinterpret_cast<unsigned char*>(file) + 14 : nullptr;
    }
    static unsigned char* GetColorTable(unsigned char* file) { return file ? file + 54 : nullptr; }
    static unsigned char* GetColorTable(tagBITMAPFILEHEADER* file) {
        return GetColorTable(reinterpret_cast<unsigned char*>(file));
    }
    static unsigned char* GetBitData(unsigned char* file);
    static unsigned char* GetBitData(tagBITMAPFILEHEADER* file) {
        return GetBitData(reinterpret_cast<unsigned char*>(file));
    }
    static uint32_t GetByteWidth(const unsigned char* file);
    static bool IsMonoBMP(const unsigned char* file);
    static bool IsSupportedBmp(const unsigned char* file);
    static uint32_t COLORREFtoRGBQUAD(uint32_t c);
    static int BMPHeaderTagMake(int width, int height, unsigned char* out);
    static unsigned char* Read_graph_line(unsigned char* file, int row);
    // These two also take the 12-byte core header and count every depth up
    // to 8 as paletted.
    static uint16_t ColorTableSize(const void* header);
    static uint32_t DIBNumColors(const void* header);

    // Colour index of pixel x of stored row y.
    static int GetRGBIndexMono(const unsigned char* file, int x, int y);
    static int GetRGBIndex16(const unsigned char* file, int x, int y);
    static int GetRGBIndex256(const unsigned char* file, int x, int y);

    // Conversions to 24 bits.
    static ByteArray Transform24Bitmap(const unsigned char* file);
    static ByteArray Transfer_24(const unsigned char* file);
    static ByteArray Copy24BMP(const unsigned char* file);
    static ByteArray Get24ColorBmpMemory(const void* info, long* pad);
    static ByteArray Transfer_4to24(const void* info);
    static ByteArray Transfer_8to24(const void* info);
    static ByteArray Transfer_16to24(const void* info);
    static bool ReverseMonochromeColor(unsigned char* file);
    static void ReplaceBitmap(const unsigned char* src, ByteArray* slot);

    // Saving, through CFileReadWrite.
    static bool SaveBmpData(const unsigned char* file, const char16_t* path);
    static bool SaveBmpData(NxBitmap* bitmap, const char16_t* path);
    static bool SaveBmpData(void* handle, const char16_t* path);

    // Bit-field masks.
    static unsigned LeftmostBit(uint32_t mask);
    static unsigned RightmostBit(uint32_t mask);
    static bool ValidMask(uint32_t mask);
    static unsigned CountBits(uint32_t mask);

    // Colour counting over 65536 four-byte entries indexed by 5-6-5 colour.
    static void AddColorToArray(void* counts, const tagRGBTRIPLE* c);
    static int Compare(const void* a, const void* b);

    // Entry points of the classic toolbox that have nothing to do here.
    static unsigned char* Transfer16to24(unsigned char*) { return nullptr; }
    static unsigned char* UnCompress(unsigned char*) { return nullptr; }
    static void* ConvertRGBDIB(void*, unsigned, unsigned short, tagBITMAPFILEHEADER*) { return nullptr; }
    static unsigned GetDIBCompression(void*) { return 0; }
    static unsigned GetDIBBitCount(void*) { return 0; }
    static bool GetAndLockDIBPointers(void*, void**, void**, void**) { return true; }
    static void* CreateRGBDIB(unsigned, unsigned, unsigned short, unsigned) { return nullptr; }
    static void* ChangeDIBFormat(void*, unsigned short, unsigned, tagBITMAPFILEHEADER*) { return nullptr; }
    static void* CreateDIBPalette(void*) { return nullptr; }
    static void* BitmapFromDIB(void*, void*) { return nullptr; }
    static void* DIBFromBitmap(void*, unsigned, unsigned short, void*) { return nullptr; }
    static void* CreateBIPalette(tagBITMAPINFOHEADER*) { return nullptr; }
    static void* CreatePaletteFromRGBQUAD(tagRGBQUAD*, unsigned short) { return nullptr; }
    static void* CreateSpectrumPalette() { return nullptr; }
    static void* OpenColorMapArray() { return nullptr; }
    static void GetOptimizedPalette(void*, tagRGBQUAD*, int) {}
    static void* CloseColorMapArray(void*) { return nullptr; }

    // Image effects (image/effects). Effect identifiers: 36213 greyscale,
    // 36214 sepia, 36215 inversion; any other changes no colour.
    static void AddImageEffect(unsigned char* file, unsigned effect, int brightness, double contrast);
    // A new copy of the size bytes of file with the effect applied, the
    // same as AddImageEffect on a copy; a 24-bit image is read once, not
    // copied first. Null when the memory is not there.
    static ByteArray ImageEffectCopy(const unsigned char* file, uint32_t size, unsigned effect, int brightness,
                                     double contrast);
    // The pixels of a 24-bit image with the effect applied, as the words
    // blue, green, red and an opaque alpha, width words a row, bottom row
    // first; a word equal to clear is written as 0 (transparent). The same
    // pixels as ImageEffectCopy gives, without the copy. False, and nothing
    // written, when file holds no 24-bit rows inside size.
    static bool ImageEffectWords(const unsigned char* file, uint32_t size, unsigned effect, int brightness,
                                 double contrast, uint32_t clear, uint32_t* out);
    static void AddEffect(unsigned char* file, unsigned effect);
    static void ChgGrayScale(tagRGBTRIPLE* p);
    static void ChgSepia(tagRGBTRIPLE* p);
    static void ChgColorReverse(tagRGBTRIPLE* p);
    static void ChgNoEffect(tagRGBTRIPLE*) {}
    static void ChgGrayScale32(tagRGBQUAD* p);
    static void ChgSepia32(tagRGBQUAD* p);
    static void ChgColorReverse32(tagRGBQUAD* p);
    static void ChgNoEffect32(tagRGBQUAD*) {}
    static double CheckColorValue(double x) { return x > 255.0 ? 255.0 : x; }
    static void SetHokutoseiParam(int index, hokuto_st_tag* p);
    // A new 24-bit image enhanced from a 24-bit source, or null; the source
    // is released when releaseSource is set and a result comes back.
    static ByteArray Hokutosei(ByteArray& file, hokuto_st_tag* p, bool releaseSource);

    struct EffectPreset {
        int32_t mid_level;
        int32_t high_percent;
        int32_t low_percent;
        int32_t curve;
    };
    static const EffectPreset m_EftInfo[9];

    // The tone curves of the enhancement, chosen by a preset's curve: 20, 40,
    // 60 and 80 lift every level by that much (clamped at 255), any other
    // value takes the photo curve cal_table.
    using ToneTable = std::array<unsigned char, 256>;
    static const ToneTable cal_table;
    static const ToneTable cal_table_20;
    static const ToneTable cal_table_40;
    static const ToneTable cal_table_60;
    static const ToneTable cal_table_80;

private:
    CImportImage* import_;
    uint32_t length_ = 0;
    ByteArray bytes_;
};

}  // namespace ngxcore
