#pragma once
// Black-and-white forms of pictures for monochrome printing: a grey
// conversion with channel weights and an optional gamma curve, then ordered
// dither (optionally on an edge-sharpened value), error diffusion, edge
// extraction or a fixed threshold. The result is a 1-bit BMP file image, or
// a 32-bit black-and-white one for a 32-bit source; a set pixel is light.
#include <cstdint>

#include "image/BitmapFormat.h"

namespace ngxcore {

// The conversion settings, as the picture's mono element names them.
struct __attribute__((packed)) tagIMGPANEL {
    int32_t operationKind;  // 0 DITHER, 1 ERRORDIFFUSION, 2 EDGE, 3 BINARY
    int32_t reverse;        // non-zero: colour table white, black
    int32_t ditherKind;     // 0 STANDARD, 1 MESH, 2 SWIRL
    uint16_t threshold;
    int32_t gamma;  // gamma x 100
    int32_t ditherEdge;
    uint8_t rgbconvProportionBlue;
    uint8_t rgbconvProportionGreen;
    uint8_t rgbconvProportionRed;
    uint8_t rgbconvProportionReversed;
    int32_t reserved;
};

// A working block: 12 bytes that carry nothing, then a packed DIB.
struct tagIMGBLK {
    unsigned char head[12];
};

class CMonoChrome {
public:
    enum ValidateInvalidValueMethod { ValidateLeave = 0, ValidateDefault = 1, ValidateClamp = 2 };
    static const tagIMGPANEL def_img_panel;
    // The four used rows and columns of each dither table.
    static const uint16_t matrix[3][4][4];

    // The settings stay with this converter.
    explicit CMonoChrome(tagIMGPANEL panel);
    ~CMonoChrome() = default;

    static void SetDefValueToIMGPANEL(tagIMGPANEL* p);
    static bool IsDefMonoStatus(const tagIMGPANEL* p);
    static bool CompareIMGPANEL(const tagIMGPANEL* a, const tagIMGPANEL* b);
    static void ValidateSetIMGPANEL(tagIMGPANEL& dst, const tagIMGPANEL& src, ValidateInvalidValueMethod how);

    // The whole conversion; a new image, or null for a compressed, 1-bit or
    // empty source and for settings that name no method. The source is not
    // changed. 16-bit sources are converted to 24 bits first, except for
    // error diffusion, which refuses them.
    ByteArray ExchangeToMonoChrome(const unsigned char* file) const;

    // Steps on working blocks (size: the block's length in bytes).
    int To256Gray(tagIMGBLK* b) const;
    ByteArray Dither(tagIMGBLK* b) const;
    ByteArray Gosakakusan(tagIMGBLK* b) const;
    ByteArray DitherOrg(tagIMGBLK* b) const;
    ByteArray DitherEdge(tagIMGBLK* b) const;
    ByteArray GosaAux(tagIMGBLK* b) const;
    ByteArray Edge(tagIMGBLK* b) const;
    ByteArray Nichi(tagIMGBLK* b) const;
    ByteArray CreateMonoDibInfo(tagIMGBLK* b) const;
    ByteArray CreateMonoDibInfo32(tagIMGBLK* b) const;
    static ByteArray Expand(tagIMGBLK*) { return nullptr; }

    // A new 256-entry gamma table, null for gamma <= 0.
    static ByteArray GetGamma(int gamma);
    static uint32_t DibNumColors(const void* header);
    static uint32_t PaletteSize(const void* header);
    static long GetLineByte(long width, unsigned short bitCount);
    static long GetSabunByte(long width, unsigned short bitCount);

    const tagIMGPANEL& Panel() const { return panel_; }

private:
    enum class Method { Dither, DitherEdge, Diffusion, Edge, Threshold };
    ByteArray Run(tagIMGBLK* b, Method m) const;

    tagIMGPANEL panel_;
};

}  // namespace ngxcore
