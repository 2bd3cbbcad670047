#pragma once
// Byte bridges between the public classes (byte vectors) and qsm::CppData.
#include <cstdint>
#include <memory>
#include <set>
#include <span>
#include <vector>

#include "Utility/qsm_cpp_data.h"

namespace wrap_util {

using Bytes = std::vector<std::uint8_t>;

// Keeps the public byte vector alive for as long as the buffer is held, so
// received data is wrapped without a copy.
class CppDataNSData final : public qsm::CppData {
public:
    explicit CppDataNSData(std::shared_ptr<const Bytes> bytes)
        : bytes_(bytes ? std::move(bytes) : std::make_shared<const Bytes>()) {}
    const char* data() const override { return reinterpret_cast<const char*>(bytes_->data()); }
    std::uint32_t size() const override { return static_cast<std::uint32_t>(bytes_->size()); }

private:
    std::shared_ptr<const Bytes> bytes_;
};

// Never null: no data gives an empty buffer.
inline std::shared_ptr<qsm::CppData> CppData(std::shared_ptr<const Bytes> bytes) {
    return std::make_shared<CppDataNSData>(std::move(bytes));
}

inline Bytes dataWithCppData(const std::vector<char>& v) {
    return Bytes(v.begin(), v.end());
}
// The borrowing forms are valid only while the source lives unchanged.
inline std::span<const std::uint8_t> dataWithCppDataNoCopyNoFree(const std::vector<char>& v) {
    return {reinterpret_cast<const std::uint8_t*>(v.data()), v.size()};
}
inline Bytes dataWithCppDataPointer(const std::shared_ptr<qsm::CppData>& d) {
    if (!d) return {};
    auto p = reinterpret_cast<const std::uint8_t*>(d->data());
    return Bytes(p, p + d->size());
}
inline std::span<const std::uint8_t> dataWithCppDataNoCopyNoFreePointer(
    const std::shared_ptr<qsm::CppData>& d) {
    if (!d) return {};
    return {reinterpret_cast<const std::uint8_t*>(d->data()), d->size()};
}

// A set of public numbers made from a core set, each element passed through
// `convert`; elements that convert alike become one member.
template <typename T, typename Convert>
std::set<std::uint64_t> convertToNSset(const std::set<T>& from, Convert convert) {
    std::set<std::uint64_t> out;
    for (const auto& v : from) out.insert(static_cast<std::uint64_t>(convert(v)));
    return out;
}

}  // namespace wrap_util
