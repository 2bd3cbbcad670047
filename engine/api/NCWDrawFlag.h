#pragma once
// How the engine draws; each flag is one bit and a list combines to their sum.
#include <cstdint>
#include <optional>
#include <vector>

enum class NCWDrawFlag : int64_t {
    Normal = 0,
    Frame = 0x1,
    Icon = 0x2,
    OLEFrame = 0x4,
    MergeIcon = 0x8,
    Merge = 0x10,
    Print = 0x20,
    Mono = 0x40,
    ThickLine = 0x80,
    MonoDC = 0x100,
    DirectPrint = 0x200,
    HalfTone = 0x400,
    HighResolution = 0x800,
    Calibrate = 0x1000,
    Highlight = 0x2000,
    Track = 0x4000,
    Sample = 0x8000,
    PAFImage = 0x10000,
    Preview = 0x20000,
    PrintSheet = 0x40000,
    LinkIcon = 0x80000,
    LowResolution = 0x100000,
    LockIcon = 0x200000,
    MonoWithPaperColor = 0x400000,
    PrintColorShowMode = 0x800000,
    DrawThumbnail = 0x2000000,
};

inline int64_t CombineDrawFlags(const std::vector<NCWDrawFlag>& flags) {
    int64_t sum = 0;
    for (NCWDrawFlag f : flags) sum += static_cast<int64_t>(f);
    return sum;
}

// The flag of a raw value, none for a value that is no flag of the table
// (0x1000000 among them).
inline std::optional<NCWDrawFlag> NCWDrawFlagInit(int64_t rawValue) {
    switch (static_cast<NCWDrawFlag>(rawValue)) {
        case NCWDrawFlag::Normal: case NCWDrawFlag::Frame: case NCWDrawFlag::Icon: case NCWDrawFlag::OLEFrame:
        case NCWDrawFlag::MergeIcon: case NCWDrawFlag::Merge: case NCWDrawFlag::Print: case NCWDrawFlag::Mono:
        case NCWDrawFlag::ThickLine: case NCWDrawFlag::MonoDC: case NCWDrawFlag::DirectPrint:
        case NCWDrawFlag::HalfTone: case NCWDrawFlag::HighResolution: case NCWDrawFlag::Calibrate:
        case NCWDrawFlag::Highlight: case NCWDrawFlag::Track: case NCWDrawFlag::Sample: case NCWDrawFlag::PAFImage:
        case NCWDrawFlag::Preview: case NCWDrawFlag::PrintSheet: case NCWDrawFlag::LinkIcon:
        case NCWDrawFlag::LowResolution: case NCWDrawFlag::LockIcon: case NCWDrawFlag::MonoWithPaperColor:
        case NCWDrawFlag::PrintColorShowMode: case NCWDrawFlag::DrawThumbnail:
            return static_cast<NCWDrawFlag>(rawValue);
    }
    return std::nullopt;
}
