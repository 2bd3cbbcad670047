#pragma once

#include <string>
#include <string_view>

namespace ngxcore {

// UTF-16 counterparts of the classic terminated-string functions. Sizes and
// lengths count 16-bit code units; every helper that takes a terminated array
// stops at its first zero unit and accepts a null pointer as empty text.

int lstrlen(const char16_t* s);
int strlen_u16(const char16_t* s);

// Bounded copy and append. They never write past `size` units, and whenever
// they write at all the destination stays terminated: text that does not fit
// is cut short by one unit to make room for the terminator.
void strcpy_u16(char16_t* dst, unsigned size, const char16_t* src);
void strcat_u16(char16_t* dst, unsigned size, const char16_t* src);

// Unit-by-unit comparison as unsigned values: -1, 0 or 1.
int strcmp_u16(const char16_t* a, const char16_t* b);
const char16_t* strstr_u16(const char16_t* text, const char16_t* pattern);
char16_t* strstr_u16(char16_t* text, const char16_t* pattern);

// Digits from the very first unit (no blanks, no plus sign); a '-' anywhere in
// the number makes it negative. Overflow wraps in 32 bits.
int atoi_u16(const char16_t* s);
// Decimal text of `value` with its terminator, at most `size` units.
char16_t* itoa_u16(int value, char16_t* dst, unsigned size);

// Space, tab, CR and LF only. Text made only of them comes back unchanged.
std::string trimString(const std::string& s);
std::u16string trimString(const std::u16string& s);
// The same as a view into s, copying nothing.
std::string_view trimStringView(std::string_view s);

// Every occurrence replaced left to right; inserted text is not searched
// again. An empty search text leaves the text as it is.
std::string ReplaceString(std::string text, const std::string& search, const std::string& replacement);
std::u16string ReplaceString(std::u16string text, const std::u16string& search,
                             const std::u16string& replacement);
void strReplace(std::string& text, const std::string& search, const std::string& replacement);
void strReplace_u16(std::u16string& text, const std::u16string& search, const std::u16string& replacement);

void strRemove(std::string& text, char c);
void strRemove_u16(std::u16string& text, char16_t c);

// Normalization Form C of the text up to its first zero unit.
std::u16string strNormalize(std::u16string s);

// In-place case mapping of 8-bit text with the runtime library's tables.
char* strupr(char* s);
void strlwr(char* s);

}  // namespace ngxcore
