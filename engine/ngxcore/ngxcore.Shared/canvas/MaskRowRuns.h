#pragma once
// The runs of set bytes in one row of a mask whose bytes are only 0 or set:
// the form a monochrome glyph or fill is kept in, so that painting it walks
// its runs rather than every byte.

namespace ngxcore {

// Calls run(begin, end) for each run of non-zero bytes of row[0, width),
// end excluded, from left to right.
template <class Run>
void ForEachSetRun(const unsigned char* row, int width, Run&& run) {
    for (int c = 0; c < width;) {
        if (!row[c]) {
            ++c;
            continue;
        }
        const int begin = c;
        while (c < width && row[c]) ++c;
        run(begin, c);
    }
}

}  // namespace ngxcore
