#pragma once
// MaxiCode: modes 2 and 3 (structured carrier message), 4 and 5, alone or as a
// structured-append series of up to 8 symbols, one hexagon module array a call.
#include <cstdint>
#include <string>

struct MaxiCodeParam {
    int16_t model = 0;                   // 0 mode 4, 1 mode 5, 2 mode 2 or 3 (chosen by the postal code)
    const char* serviceClass = nullptr;  // model 2: up to three digits
    const char* countryCode = nullptr;   // model 2: up to three digits
    const char* postalCode = nullptr;    // model 2: up to 9 digits, or up to 6 set A characters
    uint16_t appendMode = 0;             // 0 single; 1 the encoder cuts the series; 2 the caller does
    int64_t requestedSymbols = 0;
    const uint8_t* data = nullptr;
    int64_t length = 0;
    int64_t symbolCount = 0;  // out, at set-up
    int64_t symbolIndex = 0;  // 0-based index of the next symbol
    int64_t errorCode = 0;    // written only on failure
    void* work = nullptr;     // MaxiCodeWork, owned between Initialize and Terminate
};

enum MaxiCodeError : int64_t {
    kMaxiCodeBadPrimary = 21320,
    kMaxiCodeAfterLastSymbol = 22200,
    kMaxiCodeTooManySymbols = 22230,
    kMaxiCodeSeriesOverflow = 22270,
    kMaxiCodeDataTooLong = 22101,
    kMaxiCodeBadSetting = 25000,
    kMaxiCodeOutOfMemory = 25001,
};

constexpr int kMaxiCodeMaxSymbols = 8;
constexpr int kMaxiCodeRows = 33;
constexpr int kMaxiCodeModules = 974;  // 17 rows of 30 and 16 of 29

struct MaxiCodeWork {
    int16_t capacity = 0;  // data codewords for the message
    int16_t mode = 0;      // 2 to 5
    uint16_t serviceClass = 0;
    uint16_t countryCode = 0;
    char postalText[10] = {};
    int16_t postalLength = 0;
    int16_t state = 1;  // 1 fresh, 2 pending
    int64_t chunkStart[kMaxiCodeMaxSymbols] = {};
    int64_t chunkLength[kMaxiCodeMaxSymbols] = {};
};

// Index of module (row, column) in the result array.
inline int MaxiCodeModuleIndex(int row, int column) {
    return 30 * row - row / 2 + column;
}

// A service class or country code as the structured carrier message holds it:
// fewer than three characters get zeros in front, so "84" stays the country
// 084 (a zero behind would make it 840). Longer fields come back unchanged for
// the encoder to refuse.
std::string MaxiCodePrimaryNumber(const std::string& field);

int MaxiCodeInitialize(MaxiCodeParam* param);
// The next symbol as kMaxiCodeModules values (1 dark), malloc'ed for the
// caller to free; null with errorCode written on failure.
int16_t* MaxiCodeEncode(MaxiCodeParam* param);
void MaxiCodeTerminate(MaxiCodeParam* param);

// Appends check codewords to the dataCount codewords of codewords (GF(64),
// x^6 + x + 1, roots alpha^1 to alpha^checkCount). Returns 1, or 0 on failure.
int MaxiCode_ReedSolomon(uint8_t* codewords, int dataCount, int checkCount);
