#pragma once

#include <vector>

#include "common/Paper.h"
#include "common/PrinterSpec.h"
#include "common/RasterPrintOption.h"

// Read side of one line's compression.
struct M9paraR {
    const unsigned char* line = nullptr;
    const unsigned char* lineCursor = nullptr;
    const unsigned char* seed = nullptr;
    const unsigned char* seedCursor = nullptr;
    const unsigned char* lineStart = nullptr;
    int length = 0;
    int seedValid = 0;
};

// Write side of one line's compression.
struct M9paraW {
    std::vector<unsigned char>* buffer = nullptr;
    int countPosition = 0;
    int writePosition = 0;
};

// Encodes one page in the Mode 9 raster format: each line compressed against
// the line before it (replacement and repeat commands behind a command count,
// 0xFF for an all-blank line), lines gathered into data blocks of at most 661
// bytes, framed by the invalidate zeros, the page's start block and the print
// command. One object a page.
class Mode9 {
public:
    static constexpr int kBlockBytes = 661;

    Mode9(Paper& paper, RasterPrintOption& option, PrinterSpec& spec, std::vector<unsigned char>& startCommand);
    virtual ~Mode9();
    Mode9(const Mode9&) = delete;
    Mode9& operator=(const Mode9&) = delete;

    // `image` holds ceil(width / 8) bytes a row, most significant bit leftmost.
    // `out` receives exactly the page's bytes. Always true.
    bool convertBitmapToMode9(const unsigned char* image, int width, int height, int& outLength,
                              std::vector<unsigned char>& out, int topLines, int leftOffset, int paperOffset,
                              bool isLastPage);
    int makeRasterDataMode9(const unsigned char* image, int imageLineBytes, int imageLines, int topLines,
                            int leftOffset, int pageLines, std::vector<unsigned char>& out, int lineBytes,
                            bool isLastPage);
    int make1LineMode9Data(const unsigned char* imageLine, int imageLineBytes, int leftOffset,
                           std::vector<unsigned char>& out, int lineBytes);
    void compress1LineMode9(M9paraR* read, M9paraW* write);
    int m9replace(int offset, int count, const unsigned char** lineCursor, M9paraW* write);
    int repeatMode9(int offset, int count, unsigned char value, const unsigned char** lineCursor,
                    M9paraW* write);
    int feedLineMode9(std::vector<unsigned char>& out, int lines);
    int writeMode9data(std::vector<unsigned char>& out);
    bool isRotate180() const;
    void clearParamM9();

    // The encoding of the last line given to compress1LineMode9.
    const std::vector<unsigned char>& encoding() const { return encodedLine; }

    int lineIndex = 0;
    int encodedLength = 0;
    int maxLineBytes = 0;
    int leftBlankBytes = 0;
    int blockLength = 0;

private:
    void writeExtension(int value, M9paraW* write);

    // End of the line being encoded: a command that would read past it marks the
    // encoding for the whole-line fallback instead.
    const unsigned char* lineStart_ = nullptr;
    long lineLength_ = 0;
    bool overrun_ = false;

    std::vector<unsigned char> previousLine;
    std::vector<unsigned char> currentLine;
    std::vector<unsigned char> encodedLine;
    std::vector<unsigned char> blockBuffer;
    Paper paper;
    RasterPrintOption option;
    PrinterSpec spec;
    std::vector<unsigned char> startCommand;
};
