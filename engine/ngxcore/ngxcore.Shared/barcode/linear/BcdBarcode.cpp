/*
 * Routes a record to the encoder of its protocol and answers questions about each protocol's data
 * length and control parameters. Bcd_GetBarcode prepares the record, the chosen encoder works on
 * that same record, and success is read back from its nPatternLen. It does not apply the limits of
 * Bcd_GetProtocolLimit or look at the characters, so a caller who wants those rules must check
 * them beforehand.
 */
#include "barcode/linear/BcdBarcode.h"

#include <cstring>

#include "barcode/linear/BcdCodabar.h"
#include "barcode/linear/BcdCode128.h"
#include "barcode/linear/BcdCode39.h"
#include "barcode/linear/BcdEan.h"
#include "barcode/linear/BcdItf25.h"
#include "barcode/linear/BcdPostnet.h"

namespace ngxcore {

int Bcd_CheckProtocol(int protocol) {
    if (protocol >= 0 && protocol <= 12) return 1;
    // These seven are the kBcdLongLayer cases of Bcd_GetBarcode. A new case there is unreachable
    // until its number is accepted here.
    switch (protocol) {
        case 130:
        case 131:
        case 132:
        case 133:
        case 137:
        case 139:
        case 140:
            return 1;
        default:
            return 0;
    }
}

int Bcd_GetBarcode(tagBCDSTRCT* rec) {
    if (!rec) return 0;
    const int protocol = static_cast<int16_t>(rec->nProtocol);
    if (!Bcd_CheckProtocol(protocol) || rec->nDataLen <= 0 || rec->nSize < -1) return 0;
    // Overlong data is cut rather than refused, and the caller sees the shortened nDataLen. The
    // encoders loop up to this count over szData.
    if (rec->nDataLen > kBcdDataSize) rec->nDataLen = kBcdDataSize;
    // Clears the previous pattern so that none of its bars remain in a reused record.
    std::memset(rec->byPattern, 0, sizeof rec->byPattern);

    switch (protocol) {
        case kBcdCode39:
            Bcd_GetCode39(rec);
            break;
        case kBcdItf25:
            Bcd_GetItf25(rec, kBcdItf25);
            break;
        case kBcdUpcA:
            Bcd_GetEan13x(rec, 12, 0);
            break;
        case kBcdUpcE:
            Bcd_GetUpcex(rec, 0);
            break;
        case kBcdEan13:
            Bcd_GetEan13x(rec, 13, 0);
            break;
        case kBcdEan8:
            Bcd_GetEan8x(rec, 0);
            break;
        case kBcdCodabar:
            Bcd_GetCodabar(rec);
            break;
        case kBcdCode128:
            Bcd_GetCode128(rec, 0);
            break;
        case kBcdEan128:
            Bcd_GetCode128(rec, 1);
            break;
        case kBcdPostnet:
            Bcd_GetPostnet(rec);
            break;
        case kBcdLaserBarcode:
            Bcd_GetItf25(rec, kBcdLaserBarcode);
            break;
        case kBcdIsbn2:
            Bcd_GetISBN(rec, 15, 0);
            break;
        case kBcdIsbn5:
            Bcd_GetISBN(rec, 18, 0);
            break;
        // The long-layer variants share the encoders above and differ in the last argument, 1
        // instead of 0; only Postnet has a function of its own.
        case kBcdLongLayer + kBcdUpcA:
            Bcd_GetEan13x(rec, 12, 1);
            break;
        case kBcdLongLayer + kBcdUpcE:
            Bcd_GetUpcex(rec, 1);
            break;
        case kBcdLongLayer + kBcdEan13:
            Bcd_GetEan13x(rec, 13, 1);
            break;
        case kBcdLongLayer + kBcdEan8:
            Bcd_GetEan8x(rec, 1);
            break;
        case kBcdLongLayer + kBcdPostnet:
            Bcd_GetPostsub(rec);
            break;
        case kBcdLongLayer + kBcdIsbn2:
            Bcd_GetISBN(rec, 15, 1);
            break;
        case kBcdLongLayer + kBcdIsbn5:
            Bcd_GetISBN(rec, 18, 1);
            break;
        default:
            return 0;
    }
    // A pattern that did not fit the record is no symbol.
    return rec->nPatternLen > 0 ? 1 : 0;
}

// The limits count what the user types, without the check digit. The fixed lengths for UPC-A,
// EAN-13 and the ISBN kinds are therefore one below the number Bcd_GetBarcode hands the encoder:
// 12 against 13 for EAN-13, 14 against 15 for kBcdIsbn2. Either pointer may be null, and both
// outputs are written even when the result is 0.
int Bcd_GetProtocolLimit(int protocol, int* minimum, int* maximum) {
    int lo = 1, hi = 30, ok = 1;
    switch (protocol) {
        case kBcdCode39:
        case kBcdItf25:
        case kBcdCode128:
        case kBcdEan128:
            lo = 1, hi = 250;
            break;
        case kBcdUpcA:
            lo = hi = 11;
            break;
        case kBcdUpcE:
            lo = hi = 6;
            break;
        case kBcdEan13:
            lo = hi = 12;
            break;
        case kBcdEan8:
            lo = hi = 7;
            break;
        case kBcdCodabar:
            lo = 3, hi = 250;
            break;
        case kBcdPostnet:
            lo = 5, hi = 11;
            break;
        case kBcdLaserBarcode:
            lo = 3, hi = 15;
            break;
        case kBcdIsbn2:
            lo = hi = 14;
            break;
        case kBcdIsbn5:
            lo = hi = 17;
            break;
        default:
            ok = 0;
            break;
    }
    if (minimum) *minimum = lo;
    if (maximum) *maximum = hi;
    return ok;
}

int Bcd_CheckDataLength(int protocol, int length) {
    int lo = 0, hi = 0;
    // Long-layer protocols have no limits of their own, so every length fails for them here
    // although Bcd_CheckProtocol accepts them.
    if (!Bcd_GetProtocolLimit(protocol, &lo, &hi) || length < lo || length > hi) return 0;
    // The range 5 to 11 alone would also let 6, 7, 8 and 10 through.
    if (protocol == kBcdPostnet) return length == 5 || length == 9 || length == 11;
    // Only odd lengths from 3 to 15 pass; the remainder itself is the 1 or 0 returned.
    if (protocol == kBcdLaserBarcode) return length % 2;
    return 1;
}

int Bcd_GetControlParam(int protocol, int params[11]) {
    // The row number is the protocol number, so rows must stay in protocol order.
    static constexpr int kRows[13][9] = {
        {5, 5, 5, 5, 5, 5, 0, 0, 0},  // CODE39
        {5, 5, 5, 5, 5, 5, 0, 0, 0},  // ITF25
        {0, 0, 0, 5, 0, 5, 0, 0, 0},  // UPCA
        {0, 0, 0, 5, 0, 5, 0, 0, 0},  // UPCE
        {0, 0, 0, 5, 0, 5, 0, 0, 0},  // EAN13
        {0, 0, 0, 5, 0, 5, 0, 0, 0},  // EAN8
        {5, 5, 5, 5, 5, 5, 0, 5, 0},  // CODABAR
        {5, 0, 0, 5, 5, 5, 5, 0, 0},  // CODE128
        {5, 0, 0, 5, 5, 5, 5, 0, 5},  // EAN128
        {5, 0, 0, 0, 0, 0, 0, 0, 0},  // POSTNET
        {5, 0, 0, 5, 5, 5, 0, 0, 0},  // LASERBARCODE
        {0, 0, 0, 5, 0, 5, 0, 0, 0},  // ISBN2
        {0, 0, 0, 5, 0, 5, 0, 0, 0},  // ISBN5
    };
    if (!params) return 0;
    static constexpr int kFirst[8] = {5, 5, 5, 5, 5, 5, 0, 0};
    // Defaults for a protocol outside the table: the first eight entries are set before the range
    // check, so they are filled even when the result is 0, while entries 8 to 10 are left alone.
    for (int i = 0; i < 8; ++i) params[i] = kFirst[i];
    if (protocol < 0 || protocol > 12) return 0;
    for (int i = 0; i < 9; ++i) params[i] = kRows[protocol][i];
    switch (protocol) {
        case kBcdUpcA:
        case kBcdUpcE:
        case kBcdEan13:
        case kBcdEan8:
        case kBcdIsbn2:
        case kBcdIsbn5:
            // A table row covers entries 0 to 8 only. The last two are zeroed for these six
            // protocols and keep the caller's values for the others.
            params[9] = params[10] = 0;
            break;
        default:
            break;
    }
    return 1;
}

}  // namespace ngxcore
