#pragma once
// The barcode object's entry to the Intelligent Mail encoder: picks the routing
// kind from a digit string and reports the engine's error codes.
#include <cstdint>
#include <string>

namespace ngxcore {

class CBcdImb {
public:
    static constexpr uint32_t kOk = 0;
    static constexpr uint32_t kOutOfMemory = 313;
    static constexpr uint32_t kBadSecondDigit = 15892;
    static constexpr uint32_t kInvalidData = 15852;

    // routingLength 0, 5, 9 or 11, or -1 to take it from the data's length.
    // Returns the malloc'ed bar array of IMBEncode (release with free) or null;
    // the code goes through errorOut when it is not null.
    static int16_t* Encode(const std::string& data, int32_t routingLength, uint32_t* errorOut);
};

}  // namespace ngxcore
