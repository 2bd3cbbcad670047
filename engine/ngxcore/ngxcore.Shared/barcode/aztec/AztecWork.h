#pragma once
// The work area of the Aztec Code encoder and the operations its parts share.
#include <cstdint>
#include <string>
#include <vector>

#include "barcode/aztec/AztecCodeEncoder.h"

namespace ngxcore {

struct AztecWork {
    enum State { kFresh = 1, kPending = 2, kFinished = 3 };

    int state = kFresh;
    // Plan of the current symbol. Grows as needed, so long data with many
    // mode changes cannot overflow it.
    std::string pattern;
    int64_t patternBits = 0;

    // Geometry of the symbol being built.
    bool fullRange = true;
    int size = 0;
    int layers = 0;
    int capacityBits = 0;
    int totalCodewords = 0;
    int codewordBits = 6;
    int fieldPolynomial = 67;
    int dataCodewords = 0;
    int checkCodewords = 0;
    std::vector<int> codewords;

    int64_t readPos = 0;
    std::string header;  // structured append header, read before the data
    size_t headerPos = 0;
    size_t headerLetter = 0;  // index of the position letter in header

    int64_t budget = 0;
    int setLayers = 0;  // layer count of a set's symbols, 0 automatic
    // The budget each member of a planned set searches with: the set's, less
    // what the member's stuffing bits would not leave room for.
    std::vector<int64_t> memberBudgets;
    bool reachedEnd = false;
};

constexpr int64_t kAzBadCharacter = 21005;
constexpr int64_t kAzTooMuchData = 22101;
constexpr int64_t kAzPastLastSymbol = 22200;
constexpr int64_t kAzTooManySymbols = 22260;
constexpr int64_t kAzOverSymbolLimit = 22270;
constexpr int64_t kAzBadSetting = 25000;
constexpr int64_t kAzNoMemory = 25001;

// Usable bits of a symbol: full-range 1-32 layers at 0-31, compact 1-4
// layers at 33-36 (model m, L layers: m * 33 + L - 1).
extern const int SymbolBitCapacity[68];
// Codeword size in bits by layer count (index L - 1).
extern const int CodewordSize[32];

// Tokens of the reader beyond the bytes 0-255.
constexpr int kAzCrLf = 256;
constexpr int kAzDotSpace = 257;
constexpr int kAzCommaSpace = 258;
constexpr int kAzColonSpace = 259;
constexpr int kAzFlg = 260;

enum AztecMode { kAzUpper = 0, kAzLower, kAzMixed, kAzPunct, kAzDigit, kAzBinary };

// Code sizes in bits of the modes, in mode order.
struct MStuff {
    static const int _nbits[6];
};
// Latches from the row mode to the column mode: the letters the writer
// follows one after the other...
struct SwitchSets {
    static const char* const _latch[6][6];
};
// ...and their cost in bits; into Binary the shift with its 5-bit length.
// Leaving Binary costs nothing: the run's length says where it ends.
struct AztecCode_BestPattern {
    static const int _latlen[6][6];
};

// The code of token in mode plus one (a pair packs its second code plus one
// in the next byte), 257 for FLG(n) in Punct, 0 when the mode lacks it.
int Member(int token, int mode);
// Next token from the append header, then the data; negative at the end.
int NextC(const AztecParam& param, AztecWork& work);

// Largest data codeword count for N codewords under the error-correction rule.
int AztecDataCodewords(int eccPercent, int totalCodewords);
// Most data codewords the written data may take in a symbol of that model
// and layer count: the error-correction share, at least one check codeword,
// and what the mode message can count.
int AztecDataLimit(bool compact, int layers, int eccPercent);
// Search budget in bits for that layer count.
int64_t AztecLayerBudget(bool compact, int layers, int eccPercent);

// The cost search: 0, or a negative error code.
int64_t AztecCode_BestPattern(AztecParam& param, AztecWork& work, int64_t budget);
// Writes the pattern string as data codewords of w bits into out, from the
// header start and the current data position.
void AztecWritePattern(AztecParam& param, AztecWork& work, int w, std::vector<int>& out);
// The data codewords of the current symbol into the work area.
void AztecCode_HLEncode(AztecParam& param, AztecWork& work);
// Data codewords the current pattern takes at w bits, read positions kept.
int AztecStuffedCodewords(AztecParam& param, AztecWork& work, int w);

// Sets up the geometry for the pattern in the work area: requested layers,
// or the smallest fitting size when 0. 1, or -22101.
int AztecCode_FindSize(AztecParam& param, AztecWork& work, int requestedLayers, bool singleSymbol);
// Sets up the geometry of a layer count without any capacity check.
void AztecSetGeometry(AztecWork& work, bool compact, int layers);
// Check codewords behind the data codewords. 1, or -25001.
int AztecCode_ReedSolomon(AztecWork& work);
// The finished symbol (n, then n x n modules), malloc'ed; nullptr when
// memory is exhausted.
int16_t* AztecBuildSymbol(const AztecWork& work);

}  // namespace ngxcore
