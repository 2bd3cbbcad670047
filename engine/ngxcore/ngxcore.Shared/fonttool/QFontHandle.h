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
    // The directory or file name last given did not fit its field. The cut
    // text can still join to a short path ("./" runs, ".." pairs) that names
    // another file, so no file is opened through it.
    std::int32_t directoryCut;
    std::int32_t nameCut;
};

}  // namespace ngxcore
