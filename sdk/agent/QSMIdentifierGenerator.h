#pragma once
// Hands out 1, 2, 3, ... under a lock, for identifiers that must differ
// across threads.
#include <cstdint>
#include <mutex>

namespace qsm {

class IdentifierGenerator {
public:
    std::int32_t get() {
        std::lock_guard<std::mutex> l(m_);
        return ++last_;
    }

private:
    std::mutex m_;
    std::int32_t last_ = 0;
};

}  // namespace qsm
