#pragma once
// What the picture tests share: the document tests' shell helper (the output
// of a command, errors included) and a whole file's bytes.
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../document/DocumentTestSupport.h"

namespace picture_test {

using document_test::Shell;

inline std::vector<unsigned char> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

}  // namespace picture_test
