#pragma once
// Rendering of encoder output to grey images and decoding with zxing-cpp, for
// tests only: product code never links this.
#include <cstdint>
#include <string>
#include <vector>

namespace nuvex::testing {

struct GreyImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // row-major, 0 = black, 255 = white
};

// Each string is one row of modules, '1' dark and anything else light. Every
// row is drawn rowHeight modules high; all rows must be equally long.
GreyImage RenderModuleRows(const std::vector<std::string>& rows, int scale = 2, int rowHeight = 1,
                           int quiet = 10);

// A module matrix, true = dark, drawn scale pixels a module with quiet modules
// of white around it.
GreyImage RenderMatrix(const std::vector<std::vector<bool>>& modules, int scale = 4, int quiet = 4);

// Bar and space widths in modules, starting with a bar, as one row of '1'/'0'.
std::string WidthsToModules(const std::vector<int>& widths, bool startsWithBar = true);

struct DecodeOptions {
    std::string formats;  // zxing format names joined by '|', e.g. "QRCode|MicroQRCode"; empty: any
    bool tryHarder = true;
    bool pure = false;
    bool validateCode39CheckSum = false;
    bool validateITFCheckSum = false;
    bool returnCodabarStartEnd = false;
    bool requireEanAddOn = false;
};

struct Decoded {
    bool ok = false;
    std::string format;        // zxing format name, e.g. "QRCode"
    std::string text;          // UTF-8
    std::vector<uint8_t> bytes;
    std::string symbologyId;   // e.g. "]C1" for GS1-128
    std::string ecLevel;
    int sequenceIndex = -1;
    int sequenceSize = -1;
    std::string sequenceId;
    std::string error;
};

Decoded Decode(const GreyImage& image, const DecodeOptions& options = {});
std::vector<Decoded> DecodeAll(const GreyImage& image, const DecodeOptions& options = {});

// Writes a binary PGM, for looking at a failing symbol.
bool WritePgm(const GreyImage& image, const std::string& path);

}  // namespace nuvex::testing
