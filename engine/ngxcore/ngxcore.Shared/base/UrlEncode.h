#pragma once

#include <string>

namespace ngxcore {

// Percent-escapes every byte except ASCII letters, digits and - . / : _ ~,
// so that a whole file URL can be escaped in one piece.
std::string url_encode(const std::string& s);

}  // namespace ngxcore
