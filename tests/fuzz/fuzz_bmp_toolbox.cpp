// BMP bytes from a file or a package: the gate, then the toolbox's
// conversions, turns, effects and monochrome forms of what it admits.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "image/bitmap/BmpBytes.h"
#include "image/bitmap/BmpImageCheck.h"
#include "image/bitmap/CBit_map.h"
#include "image/bitmap/CRotatableBitmap.h"
#include "image/effects/CMonoChrome.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace ngxcore;
    ByteArray bmp = AdmitBmpImage(data, size);
    if (!bmp) return 0;
    // What the gate lets through is a whole, plain image.
    if (!IsTrustedBmpImage(bmp.get(), BmpFileSize(bmp.get()))) std::abort();
    // The gate admits large pictures; their cost is not what is searched
    // for here.
    const int64_t w = bmpbytes::S32(bmp.get() + 18), h = bmpbytes::S32(bmp.get() + 22);
    if (w * h > (int64_t(1) << 22)) return 0;
    ByteArray wide = CBit_map::Transform24Bitmap(bmp.get());
    if (wide) {
        CBit_map::AddImageEffect(wide.get(), 36214, 20, 1.5);
        hokuto_st_tag p{};
        CBit_map::SetHokutoseiParam(4, &p);
        ByteArray enhanced = CBit_map::Hokutosei(wide, &p, false);
    }
    tagIMGPANEL panel = CMonoChrome::def_img_panel;
    for (int kind = 0; kind < 4; ++kind) {
        panel.operationKind = kind;
        ByteArray mono = CMonoChrome(panel).ExchangeToMonoChrome(bmp.get());
    }
    ByteArray turned = CRotatableBitmap::RotateBMP(bmp, 90, 0);
    return 0;
}
