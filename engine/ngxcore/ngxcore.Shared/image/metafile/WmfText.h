#pragma once
// Text of classic metafiles: 8-bit strings in the code page of a font's
// character set, and the spacing arrays that go with them.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace ngxcore {

// The converter name of a character set; empty for those read as ICU's
// invariant characters (ANSI, default, symbol and any other).
const char* WmfCodePage(int charSet);
// The bytes in the character set's code page; bytes that do not convert
// become the converter's substitution character.
std::u16string WmfDecodeText(int charSet, const unsigned char* bytes, size_t length);
// The spacing of the converted text: for the double-byte sets 128, 129, 134
// and 136 the first entry of every pair of bytes (and the last entry for an
// odd count), for every other set all n entries.
std::vector<int> WmfTextSpacing(int charSet, const std::vector<int>& dx);

}  // namespace ngxcore
