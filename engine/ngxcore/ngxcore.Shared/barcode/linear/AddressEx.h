#pragma once
// The Japanese customer barcode: a postcode and an address indication as a
// list of 67 bars of four kinds.
#include <cstdint>
#include <string>

namespace ngxcore {

struct tagBCDPOSTCUSTOM {
    char* pszAddress = nullptr;  // seven-digit postcode then the address; upper-cased in place
    int nAddressLen = 0;
    uint8_t* pbyBars = nullptr;  // two bars a byte, the first in the high nibble; 34 bytes at least
    int nBarCount = 0;           // out
};

class CAddressEx {
public:
    enum Bar : uint8_t { kLong = 1, kUpper = 2, kLower = 3, kTiming = 4 };
    static constexpr int kBarCount = 67;
    static constexpr int kBarBytes = (kBarCount + 1) / 2;

    // 7 for a seven-digit postcode (hyphen after the third digit optional),
    // 3 for a three- or five-digit one, 0 otherwise.
    int CheckZipData(std::string text) const;
    // Whether a postcode-and-address text can be encoded.
    bool CheckCustomInfo(std::string text) const;
    // Builds the bar list; the text must have passed CheckCustomInfo.
    void GetCustomBarcode(tagBCDPOSTCUSTOM* custom) const;
};

}  // namespace ngxcore
