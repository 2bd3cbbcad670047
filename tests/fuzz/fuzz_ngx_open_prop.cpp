// prop.xml text from outside (the package's summary) beside a small label,
// opened through NCWNgx::open.
#include <cstddef>
#include <cstdint>

#include "FuzzOpenDocument.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 18)) return 0;
    fuzz::OpenAndReadPackage(fuzz::kPackageLabel, fuzz::AsText(data, size));
    return 0;
}
