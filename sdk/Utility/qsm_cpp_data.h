#pragma once
// Read-only byte buffers passed between the job agent, the interface layer and
// the transports, always through shared references.
#include <cstdint>
#include <vector>

namespace qsm {

class CppData {
public:
    virtual ~CppData() = 0;
    // The index must be below size(); the buffers do not check it.
    virtual char operator[](std::uint32_t index) const { return data()[index]; }
    virtual const char* data() const = 0;
    virtual std::uint32_t size() const = 0;
};
inline CppData::~CppData() = default;

// Owns bytes the agent assembles itself; the source vector is moved in.
class CppDataVector final : public CppData {
public:
    explicit CppDataVector(std::vector<char>&& bytes) : bytes_(std::move(bytes)) {}
    const char* data() const override { return bytes_.data(); }
    std::uint32_t size() const override { return static_cast<std::uint32_t>(bytes_.size()); }

private:
    std::vector<char> bytes_;
};

// Borrows bytes without copying or freeing them: raster data on its way to a
// printer is not copied. The creator keeps them alive and unchanged.
class CppDataRaw final : public CppData {
public:
    CppDataRaw(const char* bytes, std::uint32_t size) : bytes_(bytes), size_(size) {}
    const char* data() const override { return bytes_; }
    std::uint32_t size() const override { return size_; }

private:
    const char* bytes_;
    std::uint32_t size_;
};

}  // namespace qsm
