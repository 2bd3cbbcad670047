#pragma once
// The data rules with which callers validate linear data before encoding.
// langId is the interface language (the engine's Ngx::m_LangID): it decides
// which bytes open a double-byte character, which no linear symbology encodes.
#include <string>
#include <string_view>

namespace ngxcore {

// 1 when every byte of data is allowed for the protocol (and, with
// lengthRule, its length and Codabar framing are right). Every allowed byte is
// appended to accepted, upper-cased for Code 39 and Codabar. 0 for a
// protocol above 12.
int Bcd_CheckData(int protocol, const char* data, std::string& accepted, int lengthRule, int unused = 0,
                  int langId = 0);

// What the byte at index is: 1 a single-byte character, 2 a lead byte, 3 the
// trail byte of a double-byte character, 0 for a negative index or one past
// the text.
int GetCodeType(std::string_view text, int index, int langId = 0);

// 1 when the text is not framed for Codabar (first or last character not A to
// D, or A to D inside); 0 when it is framed or empty.
int CheckCodabar(const char* text, int unused = 0);

// The double-byte code page of an interface language, 0 for a single-byte one.
int Bcd_CodePageOfLanguage(int langId);

}  // namespace ngxcore
