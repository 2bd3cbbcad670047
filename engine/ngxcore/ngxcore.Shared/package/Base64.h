#pragma once
#include <cstdint>
#include <string>

namespace ngxcore {

// The base64 alphabet: "A"-"Z", "a"-"z", "0"-"9", "+", "/".
extern const std::string base64_chars;

// Standard base64 with "=" padding and no line breaks.
std::string base64_encode(const unsigned char* bytes, uint32_t count);

// Decodes up to the first "=" or the first character outside the alphabet;
// what follows is ignored and no error is reported.
std::string base64_decode(const std::string& text);

}  // namespace ngxcore
