/*
 * Sizes an Aztec symbol, extends its data codewords with check codewords and draws the finished
 * modules. The steps share one AztecWork: the geometry must be set first, because the Reed-Solomon
 * step takes its codeword width and field from it, and drawing takes the size, the layer count and
 * the completed codeword list. Sizing and error-correction failures come back as negative codes,
 * while drawing reports failure as a null pointer.
 */
#include <array>
#include <cstdlib>
#include <vector>

#include "barcode/aztec/AztecWork.h"
#include "barcode/common/ReedSolomonEncoder.h"

namespace ngxcore {

namespace {

int MaxLayers(bool compact) {
    return compact ? 4 : 32;
}

int FieldPolynomial(int bits) {
    switch (bits) {
        case 6:
            return 67;
        case 8:
            return 301;
        case 10:
            return 1033;
        default:
            return 4201;
    }
}

// Counts the modules of all data layers, including those no codeword fills: one compact layer has
// (88 + 16) * 1 = 104 bits against a capacity of 102, which leaves 2 pad bits.
int RawLayerBits(bool compact, int layers) {
    return ((compact ? 88 : 112) + 16 * layers) * layers;
}

}  // namespace

void AztecSetGeometry(AztecWork& work, bool compact, int layers) {
    work.fullRange = !compact;
    work.layers = layers;
    work.codewordBits = CodewordSize[layers - 1];
    work.fieldPolynomial = FieldPolynomial(work.codewordBits);
    work.capacityBits = SymbolBitCapacity[(compact ? 33 : 0) + layers - 1];
    work.totalCodewords = work.capacityBits / work.codewordBits;
    if (compact) {
        work.size = 11 + 4 * layers;
    } else {
        const int c = 4 * layers;
        // The middle term makes room for the reference lines further out: 4 layers give 16 + 0 +
        // 15 = 31, 5 layers give 20 + 2 + 15 = 37.
        work.size = c + 2 * ((c + 13) / 30) + 15;
    }
}

int AztecCode_FindSize(AztecParam& param, AztecWork& work, int requestedLayers, bool singleSymbol) {
    const bool compact = param.model == 1;
    // The size is judged on the codewords as written, stuffing bits included,
    // so the error-correction share and the mode message always hold.
    std::array<int, 13> stuffed{};
    stuffed.fill(-1);
    // Layer counts with the same codeword width share one stuffed count, so the pattern is
    // measured at most once per width; -1 marks a width not measured yet.
    auto fits = [&](int layers) {
        const int w = CodewordSize[layers - 1];
        if (stuffed[w] < 0) stuffed[w] = AztecStuffedCodewords(param, work, w);
        return stuffed[w] <= AztecDataLimit(compact, layers, param.eccPercent);
    };
    if (requestedLayers != 0) {
        if (requestedLayers < 1 || requestedLayers > MaxLayers(compact)) return -kAzBadSetting;
        if (singleSymbol && !fits(requestedLayers)) return -kAzTooMuchData;
        AztecSetGeometry(work, compact, requestedLayers);
        if (singleSymbol) work.budget = work.patternBits;
        return 1;
    }
    int chosen = 0;
    for (int layers = 1; layers <= MaxLayers(compact) && !chosen; ++layers)
        if (fits(layers)) chosen = layers;
    if (!chosen) return -kAzTooMuchData;
    // Automatic full-range symbols start at four layers.
    if (!compact && chosen < 4) chosen = 4;
    AztecSetGeometry(work, compact, chosen);
    return 1;
}

int AztecCode_ReedSolomon(AztecWork& work) {
    ReedSolomonEncoder encoder(work.codewordBits, static_cast<unsigned>(work.fieldPolynomial), 1);
    std::vector<int> data(work.codewords.begin(), work.codewords.begin() + work.dataCodewords);
    std::vector<int> check;
    if (!encoder.Encode(data, work.checkCodewords, check)) return -kAzNoMemory;
    // Dropping everything past the data first keeps the list at data plus check; a failed Encode
    // returns before this and leaves it untouched.
    work.codewords.resize(work.dataCodewords);
    work.codewords.insert(work.codewords.end(), check.begin(), check.end());
    return 1;
}

int16_t* AztecBuildSymbol(const AztecWork& work) {
    const int n = work.size;
    const bool compact = !work.fullRange;
    const int layers = work.layers;
    const int c = n / 2;
    std::vector<uint8_t> grid(static_cast<size_t>(n) * n, 0);
    auto set = [&](int x, int y) { grid[static_cast<size_t>(y) * n + x] = 1; };

    // Finder and orientation marks.
    const int s = compact ? 5 : 7;
    for (int d = 0; d < s; d += 2) {
        for (int j = c - d; j <= c + d; ++j) {
            set(j, c - d);
            set(j, c + d);
            set(c - d, j);
            set(c + d, j);
        }
    }
    set(c - s, c - s);
    set(c - s + 1, c - s);
    set(c - s, c - s + 1);
    set(c + s, c - s);
    set(c + s, c - s + 1);
    set(c + s, c + s - 1);

    // Reference grid: lines every 16 modules from the centre, every second
    // module dark.
    if (!compact) {
        // i and j count steps of two modules, so a multiple of 8 is a line every 16. The finder's
        // dark rings also lie at even distances from the centre, so the lines crossing it change
        // nothing.
        const int q = n / 4;
        for (int i = -q; i <= q; ++i) {
            for (int j = -q; j <= q; ++j) {
                if (i % 8 != 0 && j % 8 != 0) continue;
                const int x = c + 2 * i;
                const int y = c + 2 * j;
                if (x >= 0 && x < n && y >= 0 && y < n) set(x, y);
            }
        }
    }

    // Data layers, outermost first, behind the leading pad bits.
    std::vector<uint8_t> bits(static_cast<size_t>(RawLayerBits(compact, layers)), 0);
    // The codewords are packed up to the end of the buffer and the index is not range-checked, so
    // there must be no more than totalCodewords of them.
    size_t at = bits.size() - static_cast<size_t>(work.totalCodewords) * work.codewordBits;
    for (int cw : work.codewords)
        for (int b = work.codewordBits - 1; b >= 0; --b) bits[at++] = static_cast<uint8_t>((cw >> b) & 1);
    const int base = compact ? 11 + 4 * layers : 14 + 4 * layers;
    std::vector<int> map(base);
    if (compact) {
        for (int i = 0; i < base; ++i) map[i] = i;
    } else {
        const int half = base / 2;
        // The map skips the reference lines: t = 0 lands beside the centre at c + 1, t = 14 at c +
        // 15 and t = 15 at c + 17, past the line at c + 16.
        for (int t = 0; t < half; ++t) {
            map[half - t - 1] = c - (t + t / 15) - 1;
            map[half + t] = c + (t + t / 15) + 1;
        }
    }
    size_t offset = 0;
    for (int i = 0; i < layers; ++i) {
        // Each layer is two modules thick, and r stops two short of the corner where the next side
        // begins: 13 of 15 modules for one compact layer. The 8 * r bits run down the left, along
        // the bottom, up the right and back along the top.
        const int r = (layers - i) * 4 + (compact ? 9 : 12);
        for (int j = 0; j < r; ++j) {
            for (int k = 0; k < 2; ++k) {
                const size_t bit = offset + 2 * j + k;
                if (bits[bit]) set(map[2 * i + k], map[2 * i + j]);
                if (bits[bit + 2 * r]) set(map[2 * i + j], map[base - 1 - 2 * i - k]);
                if (bits[bit + 4 * r]) set(map[base - 1 - 2 * i - k], map[base - 1 - 2 * i - j]);
                if (bits[bit + 6 * r]) set(map[base - 1 - 2 * i - j], map[2 * i + k]);
            }
        }
        offset += 8 * static_cast<size_t>(r);
    }

    // Mode message, protected over GF(16).
    std::vector<int> words;
    int checkWords = 0;
    if (compact) {
        // Both counts are stored less one. Two layers with 20 data codewords give 64 + 19 = 83,
        // sent as the 4-bit words 5 and 3.
        const int v = ((layers - 1) << 6) | (work.dataCodewords - 1);
        words = {v >> 4, v & 15};
        checkWords = 5;
    } else {
        const int v = ((layers - 1) << 11) | (work.dataCodewords - 1);
        words = {v >> 12, (v >> 8) & 15, (v >> 4) & 15, v & 15};
        checkWords = 6;
    }
    ReedSolomonEncoder modeEncoder(4, 19, 1);
    std::vector<int> check;
    if (!modeEncoder.Encode(words, checkWords, check)) return nullptr;
    words.insert(words.end(), check.begin(), check.end());
    std::vector<uint8_t> mode;
    for (int wv : words)
        for (int b = 3; b >= 0; --b) mode.push_back(static_cast<uint8_t>((wv >> b) & 1));
    if (compact) {
        for (int i = 0; i < 7; ++i) {
            const int o = c - 3 + i;
            if (mode[i]) set(o, c - 5);
            if (mode[i + 7]) set(c + 5, o);
            // The message runs clockwise, so the bottom and left sides take their bits against the
            // direction of o.
            if (mode[20 - i]) set(o, c + 5);
            if (mode[27 - i]) set(c - 5, o);
        }
    } else {
        for (int i = 0; i < 10; ++i) {
            // i / 5 steps over the reference line through the centre: the offsets run from -5 to
            // -1, then from 1 to 5.
            const int o = c - 5 + i + i / 5;
            if (mode[i]) set(o, c - 7);
            if (mode[i + 10]) set(c + 7, o);
            if (mode[29 - i]) set(o, c + 7);
            if (mode[39 - i]) set(c - 7, o);
        }
    }

    auto* out = static_cast<int16_t*>(std::malloc((static_cast<size_t>(n) * n + 1) * sizeof(int16_t)));
    if (!out) return nullptr;
    out[0] = static_cast<int16_t>(n);
    for (size_t i = 0; i < grid.size(); ++i) out[i + 1] = grid[i];
    return out;
}

}  // namespace ngxcore
