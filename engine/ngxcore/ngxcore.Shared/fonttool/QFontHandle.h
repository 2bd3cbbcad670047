#pragma once
// The font handle record: a zero-filled memory block whose handle is the font
// handle; locked for the duration of each operation.
#include <cstdint>

#include "fontplatform/FontPlatform.h"

namespace ngxcore {

using Q_FONT_HANDLE = HGLOBAL;

struct Q_FONT_HANDLE_REC {
    Q_FILE* file;
    char directory[260];
    char fileName[258];
    std::int64_t userValue;
    std::uint8_t userByte;
    std::int16_t fontType;
    std::int32_t fontTypeCached;
    HGLOBAL hKuList;
    std::int32_t kuCount;
    std::int64_t codeListKu;
    std::int64_t childKu;
    char childPath[261];
    HGLOBAL hCharList;
    std::int32_t charCount;
    HGLOBAL hFigureList;
    std::int32_t figureCount;
    std::int32_t listsStale;
    std::int32_t readOnly;
    std::int32_t subrs;
};

}  // namespace ngxcore
