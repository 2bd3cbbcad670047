#pragma once
// Running the PDF417 encoder in tests and reading its width arrays back.
#include <cstdint>
#include <string>
#include <vector>

#include "barcode/pdf417/Pdf417Param.h"

namespace pdftest {

struct Symbol {
    int elements = 0;
    int width = 0;
    std::vector<std::vector<int>> rows;  // element widths
};

struct EncodeRun {
    std::vector<Symbol> symbols;
    int64_t errorCode = 0;  // of the call that failed, 0 when all succeeded
    Pdf417Param param;      // as after the last call
};

Pdf417Param Plain(const std::string& data);
// Initialize, Encode until the set is done or a call fails, Terminate.
EncodeRun EncodeAll(Pdf417Param param);

std::vector<std::string> ModuleRows(const Symbol& s);
// The codewords of a PDF417 symbol, row indicators dropped, read back through
// the cluster tables; empty when a pattern is unknown.
std::vector<int> Codewords(const Symbol& s, bool truncated = false);
std::vector<int> MicroCodewords(const Symbol& s);

}  // namespace pdftest
