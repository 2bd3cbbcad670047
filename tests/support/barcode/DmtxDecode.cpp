/*
 * Runs one grey image through libdmtx with a five second limit on the search and copies out the
 * bytes of the first region found; a failure on the way leaves ok false.
 */
#include "DmtxDecode.h"

#include <dmtx.h>

namespace nuvex::testing {

DmtxDecoded DecodeWithDmtx(const GreyImage& image, int fnc1) {
    DmtxDecoded result;
    // libdmtx takes a writable pointer and reads the pixels in place, so this copy must outlive
    // img.
    std::vector<uint8_t> pixels = image.pixels;
    DmtxImage* img = dmtxImageCreate(pixels.data(), image.width, image.height, DmtxPack8bppK);
    if (!img) return result;
    DmtxDecode* dec = dmtxDecodeCreate(img, 1);
    if (dec) {
        if (fnc1 >= 0) dmtxDecodeSetProp(dec, DmtxPropFnc1, fnc1);
        DmtxTime timeout = dmtxTimeAdd(dmtxTimeNow(), 5000);
        DmtxRegion* reg = dmtxRegionFindNext(dec, &timeout);
        if (reg) {
            DmtxMessage* msg = dmtxDecodeMatrixRegion(dec, reg, DmtxUndefined);
            if (msg) {
                result.ok = true;
                result.bytes.assign(msg->output, msg->output + msg->outputIdx);
                dmtxMessageDestroy(&msg);
            }
            dmtxRegionDestroy(&reg);
        }
        dmtxDecodeDestroy(&dec);
    }
    dmtxImageDestroy(&img);
    return result;
}

}  // namespace nuvex::testing
