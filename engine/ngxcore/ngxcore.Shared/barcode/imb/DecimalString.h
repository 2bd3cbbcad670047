#pragma once
// Arithmetic on unsigned decimal numbers held as ASCII digit strings, most
// significant digit first. The Intelligent Mail value needs 102 bits, more than
// any built-in integer, and these three operations are all it takes.
#include <cstdint>
#include <optional>
#include <string>

// The sum; as long as the longer operand, one digit more on a final carry.
std::optional<std::string> AddDecimalString(const std::string& a, const std::string& b);

// The product, by schoolbook multiplication over the digits of b.
std::optional<std::string> MultipleDecimalString(const std::string& a, const std::string& b);

// Long division by a positive divisor. The quotient has no leading zeros, so a
// zero quotient is the empty string. The remainder is stored through remainder.
std::optional<std::string> DivideDecimalString(const std::string& a, uint32_t divisor, uint32_t* remainder);
