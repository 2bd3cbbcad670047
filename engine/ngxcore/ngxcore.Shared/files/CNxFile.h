#pragma once
// Splitting of paths into file names and extensions. Slashes, backslashes
// and colons all separate folders, so names from old label files and
// classic-style paths split the same way as native ones.
#include <string>

namespace ngxcore {

class CNxFile {
public:
    // Everything after the last separator; a path without one whole, one
    // ending in a separator gives the empty string.
    static std::u16string SearchFileName(const char16_t* path);
    // The text after the last full stop of the file name, as written; empty
    // when the name ends in a full stop. A name without a full stop gives
    // the whole path back, which callers take as "no extension found".
    static std::u16string GetFileExt(const char16_t* path);
};

}  // namespace ngxcore
