/*
 * Maps a digit string and a routing length to the parameters of IMBEncode, and translates the
 * engine's error codes into this class's own.
 */
#include "barcode/imb/CBcdImb.h"

#include "barcode/imb/ImbEncoder.h"

namespace ngxcore {

int16_t* CBcdImb::Encode(const std::string& data, int32_t routingLength, uint32_t* errorOut) {
    auto fail = [errorOut](uint32_t code) -> int16_t* {
        if (errorOut) *errorOut = code;
        return nullptr;
    };
    if (routingLength == -1) {
        // Length is inferred from what follows the 20 tracking digits: 29 characters give 9, and
        // 32 or more give 11. Data shorter than 20 yields a negative length, which the switch
        // rejects.
        const int64_t extra = static_cast<int64_t>(data.size()) - 20;
        routingLength = extra < 12 ? static_cast<int32_t>(extra) : 11;
    }
    ImbParam param;
    switch (routingLength) {
        case 0:
            param.routingKind = 0;
            break;
        case 5:
            param.routingKind = 1;
            break;
        case 9:
            param.routingKind = 2;
            break;
        case 11:
            param.routingKind = 3;
            break;
        default:
            return fail(kInvalidData);
    }
    const size_t expected = 20 + static_cast<size_t>(routingLength);
    if (data.size() < expected) return fail(kInvalidData);
    param.data = reinterpret_cast<const uint8_t*>(data.data());
    // Characters beyond the expected length are ignored. The pointer borrows the caller's string,
    // which has to stay alive only for this call.
    param.length = static_cast<int64_t>(expected);
    int16_t* bars = IMBEncode(&param);
    if (!bars) {
        if (param.errorCode == kImbOutOfMemory) return fail(kOutOfMemory);
        if (param.errorCode == kImbBadSecondDigit) return fail(kBadSecondDigit);
        return fail(kInvalidData);
    }
    if (errorOut) *errorOut = kOk;
    return bars;
}

}  // namespace ngxcore
