#pragma once

#include <array>
#include <cstdint>
#include <string>

// A decoded template or printer-file header record (it starts with 90 hex).
// List entries fill the record fields; a header found in file data fills
// headerSize as the payload offset, the version and the data kind.
struct TemplateHeader {
    uint8_t marker = 0;
    // A list entry: the record length. Found in data: the payload offset, kept
    // to 8 bits as the record field is.
    uint8_t headerSize = 0;
    uint8_t seriesCode = 0;
    uint8_t modelCode = 0;
    uint16_t templateKey = 0;
    uint16_t recordWord14 = 0;
    uint32_t recordDword16 = 0;
    // Record bytes 20 to 27, byte 27 first.
    std::array<uint8_t, 8> recordBytes20{};
    std::string name;
    std::array<uint8_t, 128> rawRecord{};
    std::string version;
    uint16_t dataKind = 0xFFFF;
};
