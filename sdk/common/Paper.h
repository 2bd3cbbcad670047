#pragma once

#include <cstdint>
#include <map>
#include <string>

// One medium a printer prints on: names, sizes in millimetres, dots and tenths of
// a millimetre, margins, where the printable area sits on the head, the codes the
// status reply reports for it and the codes the raster commands send for it.
struct Paper {
    uint16_t id = 0;
    std::string name;
    std::string nameInch;
    float width_mm = 0;
    float length_mm = 0;
    uint16_t width_dot = 0;
    uint16_t length_dot = 0;
    uint16_t leftBlank_dot = 0;
    uint16_t rightBlank_dot = 0;
    uint16_t leftMargin_dot = 0;
    uint16_t topMargin_dot = 0;
    uint16_t widthAdjust_dot = 0;
    uint16_t printableWidth_dot = 0;
    uint16_t printableLength_dot = 0;
    uint16_t leftBlank_byte = 0;
    uint8_t statusWidth_mm = 0;
    uint8_t statusLength_mm = 0;
    int8_t mediaType = 0;
    int8_t resolutionModeMediaType = 0;
    uint8_t paperCodeLow = 0;
    uint8_t paperCodeHigh = 0;
    bool isTube = false;
    uint16_t mediaCode = 0;
    uint16_t width_mm10 = 0;
    uint16_t length_mm10 = 0;
    uint16_t printableWidth_mm10 = 0;
    uint16_t printableLength_mm10 = 0;
    uint8_t inkColor = 0;
    bool isTwoColor = false;
    bool usePaperPosition = false;
    uint16_t formLength_dot = 0;
    uint16_t rollValue1 = 0;
    uint16_t rollValue2 = 0;
    uint16_t minLength_mm10 = 0;

    Paper() = default;

    // A cut sheet; `name` also serves as the inch name.
    Paper(uint16_t id, const std::string& name, float width_mm, float length_mm, uint16_t width_dot,
          uint16_t length_dot, uint16_t printableWidth_dot, uint16_t printableLength_dot,
          uint8_t paperCodeLow, uint8_t paperCodeHigh, uint16_t leftBlank_dot, uint16_t widthAdjust_dot,
          uint16_t leftBlank_byte, bool usePaperPosition, uint16_t leftMargin_dot, uint16_t topMargin_dot,
          uint16_t formLength_dot);

    // A tape, tube or label roll.
    Paper(uint16_t id, const std::string& name, const std::string& nameInch, int8_t mediaType,
          uint16_t mediaCode, uint16_t width_mm10, uint16_t printableWidth_mm10, uint16_t width_dot,
          uint16_t printableWidth_dot, uint16_t length_mm10, uint16_t printableLength_mm10,
          uint16_t length_dot, uint16_t printableLength_dot, uint16_t leftMargin_dot, uint16_t topMargin_dot,
          uint16_t leftBlank_dot, uint16_t rightBlank_dot, uint16_t rollValue1, uint16_t rollValue2,
          uint16_t minLength_mm10, float width_mm, float length_mm, uint16_t statusWidth_mm,
          uint16_t statusLength_mm, int8_t resolutionModeMediaType, bool isTube, bool isTwoColor,
          uint8_t inkColor);

    // Continuous medium: the page length comes from the image.
    bool isFreeLength() const { return length_dot == 0; }

    bool operator==(const Paper&) const = default;
};

// The identifiers of the sheet lists.
enum YBPaperName : unsigned short {
    YB_A4 = 1,
    YB_A5 = 2,
    YB_A5_LANDSCAPE = 3,
    YB_LETTER = 4,
    YB_LEGAL = 5,
    YB_A7 = 6,
    YB_A6 = 7,
    YB_CUSTOM = 254,
};

// The identifiers of the tape and roll lists (30 and 42 to 47 are unused).
enum NXPaperName : unsigned short {
    NX_17x54 = 1,
    NX_17x87 = 2,
    NX_23x23 = 3,
    NX_29x42 = 4,
    NX_29x90 = 5,
    NX_38x90 = 6,
    NX_39x48 = 7,
    NX_52x29 = 8,
    NX_62x29 = 9,
    NX_62x100 = 10,
    NX_12 = 11,
    NX_29 = 12,
    NX_38 = 13,
    NX_50 = 14,
    NX_54 = 15,
    NX_62 = 16,
    NX_60x86 = 17,
    NX_TAPE_3_5 = 18,
    NX_TAPE_6 = 19,
    NX_TAPE_9 = 20,
    NX_TAPE_18 = 21,
    NX_TAPE_24 = 22,
    NX_HS_5_8 = 23,
    NX_HS_8_8 = 24,
    NX_HS_11_7 = 25,
    NX_HS_17_7 = 26,
    NX_HS_23_6 = 27,
    NX_TAPE_36 = 28,
    NX_PVC_6_5 = 29,
    NX_PVC_6_0 = 31,
    NX_PVC_5_0 = 32,
    NX_PVC_4_0 = 33,
    NX_PVC_3_5 = 34,
    NX_PVC_3_0 = 35,
    NX_PVC_2_5 = 36,
    NX_FL_21x45 = 37,
    NX_62_TWO_COLOR = 38,
    NX_54x29 = 39,
    NX_102 = 40,
    NX_102x51 = 41,
    NX_102x152 = 48,
    NX_103 = 49,
    NX_103x164 = 50,
    NX_DT_90 = 51,
    NX_DT_102 = 52,
    NX_DT_102x51 = 53,
    NX_DT_102x152 = 54,
    NX_12_DIA = 55,
    NX_24_DIA = 56,
    NX_58_DIA = 57,
};

// A model's media catalogue, in ascending identifier order.
using PaperMap = std::map<unsigned short, Paper>;
