#pragma once

#include <cstdint>
#include <string>

namespace ngxcore {

// 8-bit text is UTF-8 unless a Windows language identifier (LCID) says it is
// in that language's legacy code page; identifier 0 always means UTF-8.

// The ICU converter name for the language's code page; "UTF-8" for 0 and for
// languages without one.
std::string LangIdToCharSet(int langId);

// Every byte of `s`, zero bytes included, decoded in the language's code page;
// unmappable bytes become the converter's substitution character.
std::u16string stringToU16string(std::string s, int langId);
// `s` up to its first zero unit, encoded as UTF-8 (identifier 0) or in the
// language's code page with the converter's substitution bytes.
std::string u16stringToString(std::u16string s, int langId);
// Ill-formed sequences become U+FFFD; a null pointer gives an empty string.
std::u16string u8ToU16string(const char* s);

// Lead bytes of the double-byte code pages 932, 936, 949, 950, 1361 and of
// UTF-8 (65001); every other code page has none.
bool IsDBCSLeadByteEx(int codePage, unsigned char byte);

// ICU's locale name for an LCID ("ja_JP", "zh_Hant_TW"); empty when it has none.
std::string LcidToISO639_1Code(uint32_t lcid);
// The LCID of the ICU locale made from `name`; 0 when ICU knows none.
uint32_t ISO639ToLcidCode(const std::string& name);

}  // namespace ngxcore
