#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace rasterdecode {

// What one dot of a decoded page holds.
enum Dot : uint8_t {
    NONE = 0,
    BLACK = 1,
    RED = 2,
};

struct Page {
    // rows[y][d]: dot d of raster line y, counted from the first dot of the head
    // (the dot a left margin of 0 addresses). Every row has `width` dots.
    std::vector<std::vector<uint8_t>> rows;
    int width = 0;
    // How the page ended: 0x1A (print and feed), 0x0C (print), or the Mode 9 /
    // sheet forms of them.
    bool feedAfter = false;
    // It ended with one of those: a page cut short in its raster did not.
    bool ended = false;
    // The last compression mode selected before the page (0x4D argument), -1 none.
    int compression = -1;
    std::string format;  // "raster", "mode9", "sheet" or "twocolour"
    int blocks = 0;      // Mode 9 data blocks
    std::vector<int> blockSizes;

    int height() const { return int(rows.size()); }
    uint8_t at(int x, int y) const {
        if (y < 0 || y >= height() || x < 0 || x >= int(rows[size_t(y)].size())) return NONE;
        return rows[size_t(y)][size_t(x)];
    }
};

struct Stream {
    std::vector<Page> pages;
    // Empty when the whole stream parsed; else what went wrong and where.
    std::string error;
    // The control commands in the order met, as short names with their
    // argument bytes in hexadecimal, e.g. "ESC i z c60a3e00...".
    std::vector<std::string> commands;
    int leadingZeros = 0;  // 0x00 bytes before the first command

    bool ok() const { return error.empty(); }
    bool has(const std::string& prefix) const;
    // Argument byte `index` of the first command `name` ("ESC i z"), or -1.
    int commandByte(const std::string& name, size_t index) const;
};

// Decodes a whole recorded stream (what a printer would receive).
Stream decode(const std::vector<uint8_t>& bytes);

// PackBits (TIFF) decoding of `n` input bytes; false on a run past the input.
bool unpackBits(const uint8_t* in, int n, std::vector<uint8_t>& out);

}  // namespace rasterdecode
