/*
 * Turns a work area whose data codewords are complete into a module matrix.
 * DataMatrixAddCheckCodewords has to run first, as it writes the check codewords behind the data;
 * DataMatrixPlaceModules then spreads all codewords over the mapping matrix, and
 * DataMatrixBuildSymbol cuts that matrix into regions and frames each one. The steps rely on the
 * same size entry, so it must not change between them. ReedSolomon does the check calculation for
 * a plain array, without blocks.
 */
#include "barcode/datamatrix/DataMatrixSymbol.h"

#include <algorithm>
#include <cstdlib>

#include "barcode/common/ReedSolomonEncoder.h"

namespace ngxcore {

namespace {

const GaloisField& DataMatrixField() {
    static const GaloisField field(8, 301);
    return field;
}

// The standard's placement walk over the mapping matrix.
class Placement {
public:
    Placement(const DataMatrixWork& work)
        : work_(work),
          rows_(work.size.mapRows),
          columns_(work.size.mapColumns),
          bits_(static_cast<size_t>(rows_) * columns_, 0),
          placed_(bits_.size(), 0) {}

    std::vector<uint8_t> Run();

private:
    // Stores one bit of a codeword, bit 0 being the most significant. A position above or left of
    // the matrix wraps to the opposite edge with a sideways shift that depends on the matrix size:
    // with 10 rows, row -1 becomes row 9 and the column moves by 4 - 14 % 8 = -2. The row is
    // wrapped first because its shift can push the column below zero.
    void Module(int row, int column, int index, int bit) {
        if (row < 0) {
            row += rows_;
            column += 4 - ((rows_ + 4) % 8);
        }
        if (column < 0) {
            column += columns_;
            row += 4 - ((columns_ + 4) % 8);
        }
        const size_t at = static_cast<size_t>(row) * columns_ + column;
        // Marked for light modules too, since a 0 in bits_ cannot be told from a module not yet
        // visited.
        placed_[at] = 1;
        if ((work_.codewords[index] >> (7 - bit)) & 1) bits_[at] = 1;
    }
    void Utah(int row, int column, int index) {
        Module(row - 2, column - 2, index, 0);
        Module(row - 2, column - 1, index, 1);
        Module(row - 1, column - 2, index, 2);
        Module(row - 1, column - 1, index, 3);
        Module(row - 1, column, index, 4);
        Module(row, column - 2, index, 5);
        Module(row, column - 1, index, 6);
        Module(row, column, index, 7);
    }
    void Corner(const int (*cells)[2], int index) {
        for (int b = 0; b < 8; ++b) {
            // Far-edge coordinates are resolved here, so that Module does not take them for
            // positions to wrap and shift.
            const int r = cells[b][0] < 0 ? rows_ + cells[b][0] : cells[b][0];
            const int c = cells[b][1] < 0 ? columns_ + cells[b][1] : cells[b][1];
            Module(r, c, index, b);
        }
    }
    bool Placed(int row, int column) const {
        return placed_[static_cast<size_t>(row) * columns_ + column] != 0;
    }

    // Held by reference, so the work area must outlive the walk. The members below depend on their
    // order: bits_ is sized from rows_ and columns_, and placed_ from bits_.
    const DataMatrixWork& work_;
    int rows_;
    int columns_;
    std::vector<uint8_t> bits_;
    std::vector<uint8_t> placed_;
};

// Corner shapes: negative coordinates count from the far edge (-1 is the
// last row or column).
constexpr int kCorner1[8][2] = {{-1, 0}, {-1, 1}, {-1, 2}, {0, -2}, {0, -1}, {1, -1}, {2, -1}, {3, -1}};
constexpr int kCorner2[8][2] = {{-3, 0}, {-2, 0}, {-1, 0}, {0, -4}, {0, -3}, {0, -2}, {0, -1}, {1, -1}};
constexpr int kCorner3[8][2] = {{-3, 0}, {-2, 0}, {-1, 0}, {0, -2}, {0, -1}, {1, -1}, {2, -1}, {3, -1}};
constexpr int kCorner4[8][2] = {{-1, 0}, {-1, -1}, {0, -3}, {0, -2}, {0, -1}, {1, -3}, {1, -2}, {1, -1}};

std::vector<uint8_t> Placement::Run() {
    int index = 0;
    int row = 4;
    int column = 0;
    do {
        // Corner cases are tested before each upward sweep, because they consume the next codeword
        // at that point of the sequence. The second and third cannot both apply: one needs a
        // column count not divisible by 4, the other a remainder of 4 modulo 8.
        if (row == rows_ && column == 0) Corner(kCorner1, index++);
        if (row == rows_ - 2 && column == 0 && columns_ % 4 != 0) Corner(kCorner2, index++);
        if (row == rows_ - 2 && column == 0 && columns_ % 8 == 4) Corner(kCorner3, index++);
        if (row == rows_ + 4 && column == 2 && columns_ % 8 == 0) Corner(kCorner4, index++);
        do {
            // The sweep may start or end outside the matrix, so only anchors inside it that are
            // still free take a codeword. In an 8 x 8 matrix the first sweep places codewords 0, 1
            // and 2 at (4,0), (2,2) and (0,4).
            if (row < rows_ && column >= 0 && !Placed(row, column)) Utah(row, column, index++);
            row -= 2;
            column += 2;
        } while (row >= 0 && column < columns_);
        row += 1;
        column += 3;
        do {
            if (row >= 0 && column < columns_ && !Placed(row, column)) Utah(row, column, index++);
            row += 2;
            column -= 2;
        } while (row < rows_ && column >= 0);
        row += 3;
        column += 1;
    } while (row < rows_ || column < columns_);
    // The corner the walk leaves unfilled carries a fixed pattern.
    if (!Placed(rows_ - 1, columns_ - 1)) {
        // A 10 x 10 matrix shows the case: 12 codewords fill 96 of 100 modules. Two of the last
        // four turn dark on the diagonal, the other two stay 0.
        bits_[static_cast<size_t>(rows_ - 1) * columns_ + columns_ - 1] = 1;
        bits_[static_cast<size_t>(rows_ - 2) * columns_ + columns_ - 2] = 1;
    }
    return std::move(bits_);
}

}  // namespace

// The array needs room for dataCount + checkCount values. On failure nothing is written to it.
int ReedSolomon(int* values, int dataCount, int checkCount) {
    ReedSolomonEncoder encoder(DataMatrixField(), 1);
    std::vector<int> data(values, values + dataCount);
    std::vector<int> check;
    if (!encoder.Encode(data, checkCount, check)) return 0;
    for (int k = 0; k < checkCount; ++k) values[dataCount + k] = check[k];
    return 1;
}

bool DataMatrixAddCheckCodewords(DataMatrixWork& work) {
    const int data = work.size.dataCapacity;
    const int check = work.size.checkCount;
    int blocks = 1;
    // Blocks are the check count divided by 68, rounded up and then made even: 144 check codewords
    // give 3, raised to 4 blocks of 36, and 620 give 10 blocks of 62.
    if (check >= 69) {
        blocks = (check + 67) / 68;
        if (blocks % 2 != 0) ++blocks;
    }
    const int checkPerBlock = check / blocks;
    ReedSolomonEncoder encoder(DataMatrixField(), 1);
    std::vector<int> blockData;
    std::vector<std::vector<int>> blockCheck(blocks);
    int longest = 0;
    for (int b = 0; b < blocks; ++b) {
        blockData.clear();
        // Block b takes every blocks-th codeword from b on, up to the full capacity, so any
        // padding must already be in place.
        for (int i = b; i < data; i += blocks) blockData.push_back(work.codewords[i]);
        if (!encoder.Encode(blockData, checkPerBlock, blockCheck[b])) return false;
        longest = std::max(longest, static_cast<int>(blockData.size()));
    }
    // The blocks are interleaved as whole codeword streams, data then check.
    // Where blocks differ in data length (144 x 144) the check codewords of
    // the shorter blocks start one round earlier, so the check region does
    // not begin with block 0 there.
    int at = data;
    // For 1558 data codewords in 10 blocks, blocks 0 to 7 hold 156 and blocks 8 and 9 hold 155. In
    // round 155 only the last two have k = 0, so the first check codeword written belongs to block
    // 8.
    for (int round = 0; round < longest + checkPerBlock; ++round) {
        for (int b = 0; b < blocks; ++b) {
            const int dataLength = (data - b + blocks - 1) / blocks;
            const int k = round - dataLength;
            if (k >= 0 && k < checkPerBlock) work.codewords[at++] = blockCheck[b][k];
        }
    }
    return true;
}

std::vector<uint8_t> DataMatrixPlaceModules(const DataMatrixWork& work) {
    return Placement(work).Run();
}

int16_t* DataMatrixBuildSymbol(const DataMatrixSize& size, const std::vector<uint8_t>& mapping) {
    const int rows = size.symbolRows;
    const int columns = size.symbolColumns;
    auto* out = static_cast<int16_t*>(std::calloc(static_cast<size_t>(rows) * columns, sizeof(int16_t)));
    if (!out) return nullptr;
    // Rectangular symbols have a single band of regions, while square ones have as many bands as
    // regions across. For 32 x 32 that is 2 bands of 14 mapping rows plus 2 border rows, which
    // makes 32.
    const int bands = size.rectangular ? 1 : size.regions;
    const int across = size.regions;
    const int regionHeight = size.mapRows / bands;
    const int regionWidth = size.mapColumns / across;
    int y = 0;
    for (int band = 0; band < bands; ++band) {
        int16_t* timing = out + static_cast<size_t>(y) * columns;
        for (int x = 0; x < columns; x += 2) timing[x] = 1;
        ++y;
        for (int r = 0; r < regionHeight; ++r, ++y) {
            int16_t* line = out + static_cast<size_t>(y) * columns;
            const uint8_t* source =
                mapping.data() + static_cast<size_t>(band * regionHeight + r) * size.mapColumns;
            int x = 0;
            for (int region = 0; region < across; ++region) {
                line[x++] = 1;
                // The source pointer runs on across the regions, because a mapping row is
                // continuous and only the output has borders in between.
                for (int c = 0; c < regionWidth; ++c) line[x++] = *source++;
                // The right border alternates with y. Each band has an even height, so the pattern
                // starts alike in each band and agrees with the timing row at the corner.
                line[x++] = y % 2;
            }
        }
        int16_t* solid = out + static_cast<size_t>(y) * columns;
        for (int x = 0; x < columns; ++x) solid[x] = 1;
        ++y;
    }
    return out;
}

}  // namespace ngxcore
