#pragma once
// Text bridges between the public classes (UTF-8, std::optional where "no
// text" differs from the empty text) and the cores' plain std::string.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace wrap_util {

bool isValidUtf8(std::string_view bytes);

// The public text of the bytes, or none when they are not valid UTF-8.
std::optional<std::string> stringWithCppString(const std::string& text);

// No text gives the empty text.
std::string CppString(const std::optional<std::string>& text);
// No text gives an empty pointer.
std::unique_ptr<std::string> CppStringPtr(const std::optional<std::string>& text);

}  // namespace wrap_util
