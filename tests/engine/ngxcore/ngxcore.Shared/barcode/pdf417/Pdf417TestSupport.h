#pragma once
// Running the PDF417 encoder in tests and reading its width arrays back.
#include <cstdint>
#include <string>
#include <vector>

#include "Pdf417Codewords.h"
#include "barcode/pdf417/Pdf417Param.h"

namespace pdftest {

struct EncodeRun {
    std::vector<Symbol> symbols;
    int64_t errorCode = 0;  // of the call that failed, 0 when all succeeded
    Pdf417Param param;      // as after the last call
};

Pdf417Param Plain(const std::string& data);
// Initialize, Encode until the set is done or a call fails, Terminate.
EncodeRun EncodeAll(Pdf417Param param);

std::vector<std::string> ModuleRows(const Symbol& s);

}  // namespace pdftest
