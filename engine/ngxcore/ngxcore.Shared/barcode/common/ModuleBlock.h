#pragma once
// The encoders hand their results to the caller as malloc'd int16_t blocks
// that the caller frees; a ModuleBlock owns one until then, so that every
// failure path frees it.
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace ngxcore {

struct ModuleBlockFree {
    void operator()(int16_t* p) const { std::free(p); }
};

using ModuleBlock = std::unique_ptr<int16_t, ModuleBlockFree>;

}  // namespace ngxcore
