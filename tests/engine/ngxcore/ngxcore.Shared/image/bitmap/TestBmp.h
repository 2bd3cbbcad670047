#pragma once
// BMP file images of any depth with pseudo-random pixels, and a way to have
// Pillow check files, for the toolbox tests.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "image/BitmapFormat.h"
#include "image/bitmap/BmpBytes.h"

namespace ngxcore::test {

// width x height at bits per pixel; paletted depths get a random table of
// the full size, every pixel byte is random and the row padding is zero.
inline std::vector<unsigned char> MakeBmp(int width, int height, int bits, uint32_t seed) {
    using namespace bmpbytes;
    auto next = [&seed]() {
        seed = seed * 1103515245u + 12345u;
        return static_cast<unsigned char>(seed >> 16);
    };
    const uint32_t table = bits <= 8 ? (4u << bits) : 0;
    const uint32_t stride = uint32_t((int64_t(bits) * width + 31) / 32 * 4);
    const uint32_t offset = 54 + table, size = offset + stride * uint32_t(height);
    std::vector<unsigned char> b(size, 0);
    b[0] = 'B';
    b[1] = 'M';
    PutU32(&b[2], size);
    PutU32(&b[10], offset);
    PutU32(&b[14], 40);
    PutU32(&b[18], uint32_t(width));
    PutU32(&b[22], uint32_t(height));
    PutU16(&b[26], 1);
    PutU16(&b[28], uint32_t(bits));
    PutU32(&b[34], stride * uint32_t(height));
    PutU32(&b[38], 2835);
    PutU32(&b[42], 3780);
    for (uint32_t i = 0; i < table; i += 4) {
        b[54 + i] = next();
        b[55 + i] = next();
        b[56 + i] = next();
    }
    const uint32_t used = uint32_t((int64_t(bits) * width + 7) / 8);
    for (int y = 0; y < height; ++y)
        for (uint32_t x = 0; x < used; ++x) b[offset + y * stride + x] = next();
    // Bits of a partly used last byte stay zero, as in a well-made file.
    if ((int64_t(bits) * width) % 8)
        for (int y = 0; y < height; ++y)
            b[offset + y * stride + used - 1] &= static_cast<unsigned char>(0xFF << (8 - (bits * width) % 8));
    return b;
}

inline ByteArray ToArray(const std::vector<unsigned char>& v) {
    ByteArray a(new unsigned char[v.size()]);
    std::memcpy(a.get(), v.data(), v.size());
    return a;
}

inline void WriteBytes(const std::string& path, const unsigned char* data, size_t size) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data), std::streamsize(size));
}

// Runs a Python check script of the test folder with the arguments; its
// exit status and what it printed.
inline int RunPython(const std::string& script, const std::string& args, std::string* output) {
    const std::string cmd =
        "/usr/bin/python3 " + std::string(NUVEX_TEST_SOURCE_DIR) + "/" + script + " " + args + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return -1;
    char buf[512];
    std::string out;
    while (fgets(buf, sizeof buf, p)) out += buf;
    const int status = pclose(p);
    if (output) *output = out;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace ngxcore::test
