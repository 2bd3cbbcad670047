#pragma once
// The binary archive of the classes' Serialize operations. The .ngx XML package
// is the only document format, so this archive stores and reads nothing; it
// exists so that those operations have a parameter type.
#include <cstdint>
#include <string>

namespace ngxcore {

class CNxObj;

class NxArchive {
public:
    template <typename T>
    NxArchive& operator<<(const T&) {
        return *this;
    }
    template <typename T>
    NxArchive& operator>>(T) {
        return *this;
    }

    bool IsStoring() const { return true; }
    void Write(const void*, uint32_t) {}
    uint32_t Read(void*, uint32_t) { return 0; }
    void WriteCount(uint32_t) {}
    void WriteObject(const CNxObj*) {}
    CNxObj* ReadObject() { return nullptr; }
    void Close() {}
};

}  // namespace ngxcore
