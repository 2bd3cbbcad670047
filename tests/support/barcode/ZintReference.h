#pragma once
// zint as a reference encoder, for tests and benchmarks only.
#include <string>
#include <vector>

namespace nuvex::testing {

struct ZintOptions {
    int option1 = -1;
    int option2 = 0;
    int option3 = 0;
    int inputMode = 0;       // zint's DATA_MODE, UNICODE_MODE, GS1_MODE ...
    std::string primary;     // MaxiCode primary message or composite linear data
};

struct ZintResult {
    bool ok = false;
    std::string error;
    int width = 0;
    std::vector<std::string> rows;   // one '1'/'0' string a row of modules
    std::vector<float> rowHeights;
};

ZintResult ZintEncode(int symbology, const std::string& data, const ZintOptions& options = {});

}  // namespace nuvex::testing
