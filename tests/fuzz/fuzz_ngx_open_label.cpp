// label.xml text from outside, as the label of a package opened through
// NCWNgx::open: every object kind the engine registers can be reached.
#include <cstddef>
#include <cstdint>

#include "FuzzOpenDocument.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 18)) return 0;
    fuzz::OpenAndReadPackage(fuzz::AsText(data, size), fuzz::kPackageProp);
    return 0;
}
