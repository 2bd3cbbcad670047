#pragma once
// The pieces of an IEEE 1284 device ID ("KEY:value;KEY:value;"), as the USB
// and the static-address devices both read it.
#include <string>
#include <vector>

// Split at each ';' and left as they are: a ';' at the end gives an empty
// last piece, and an empty ID one empty piece.
inline std::vector<std::string> QSMDeviceIdPieces(const std::string& deviceId) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (;;) {
        const std::size_t semi = deviceId.find(';', start);
        pieces.push_back(
            deviceId.substr(start, semi == std::string::npos ? std::string::npos : semi - start));
        if (semi == std::string::npos) return pieces;
        start = semi + 1;
    }
}
