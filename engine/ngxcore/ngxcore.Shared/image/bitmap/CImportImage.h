#pragma once
// Typing of image files by extension or by their leading bytes, and their
// decoding into BMP file images.
#include <cstdint>
#include <string>

#include "image/BitmapFormat.h"

namespace ngxcore {

class CImportImage {
public:
    // Names of the image type codes 0 to 10.
    static const char16_t* const m_lpszFileTypeW[11];

    CImportImage(const char16_t* path, bool flag);
    ~CImportImage() = default;

    // 0 bmp, 1 tif, 2 ico, 3 gif, 4 jpg, 6 wmf, 7 emf, 9 png by the path's
    // extension, compared without regard to case; -1 for any other.
    static int GetFileType(const std::u16string& path);
    // The same codes (TIFF as 10) by the leading bytes of data[0, length);
    // name receives the code's entry of m_lpszFileTypeW, or becomes empty.
    static int GetFileTypeFromData(const unsigned char* data, uint32_t length,
                                   std::u16string* name = nullptr);

    // The decoded first image of the file as a 24-bit BMP file image, or a
    // 32-bit one when it has alpha; null when it cannot be read.
    ByteArray ReadImageData(unsigned number, bool flag);
    static ByteArray ReadImageData(const unsigned char* data, uint32_t length);
    // The same; reduced says whether the picture was larger than a label can
    // use and was decoded scaled down, so that the caller keeps the file.
    static ByteArray ReadImageData(const unsigned char* data, uint32_t length, bool* reduced);
    ByteArray DoImport(bool flag);
    int FilterBmp(unsigned char*) { return 0; }
    void ErrorMessage(unsigned) {}

    const std::u16string& GetPath() const { return path_; }

private:
    std::u16string path_;
    bool flag_;
};

}  // namespace ngxcore
