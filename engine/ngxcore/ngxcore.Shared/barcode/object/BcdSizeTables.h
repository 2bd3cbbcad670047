#pragma once
// Pattern variant and whole-pattern multiplier of a linear bar width, by
// resolution class (R + 45) / 90; row k - 1 holds class k.
namespace ngxcore {

extern const int g_BcdSize[16][4];
extern const int g_BcdSizeBai[16][4];
// Symbol sizes in modules by version: QR Code 1 to 40 (row 0), Micro QR M1 to M4 (row 1).
extern const int g_BcdQrVerCell[2][40];
// The module counts the drag rules take for Aztec symbol sizes 1 to 40.
extern const int g_BcdAztecSymbolSizeCell[40];

// The class of a resolution, 1 to 16 (resolutions past the table take its
// last row).
inline int BcdResolutionClass(int resolution) {
    const int k = (resolution + 45) / 90;
    return k < 1 ? 1 : k > 16 ? 16 : k;
}

}  // namespace ngxcore
