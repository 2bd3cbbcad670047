#pragma once
// The font handle and its tag-list interface over font dictionary files, with
// composite fonts routed to their child files.
#include <cstdarg>
#include <cstdint>

#include "fonttool/QDate.h"
#include "fonttool/QFontHandle.h"

namespace ngxcore {

constexpr int QF_ERR_CHILD_OPEN = -2;
constexpr int QF_ERR_NO_NAME = -25013;
constexpr int QF_ERR_READ_ONLY = -25014;
constexpr int QF_ERR_WRITE_TAG = -25015;
constexpr int QF_ERR_READ_TAG = -25016;
constexpr int QF_ERR_OS2_SIZE = -25020;
constexpr int QF_ERR_BLUE_SIZE = -25021;
constexpr int QF_ERR_BLUE_END_SIZE = -25022;
constexpr int QF_ERR_READ_OPEN = -25042;
constexpr int QF_ERR_CHILD_CREATE = -25047;
constexpr int QF_ERR_CREATE = -25049;
constexpr int QF_ERR_UPDATE_OPEN = -25050;

constexpr std::int64_t Q_NOT_SET = 2147483648LL;

// Tag-list arguments: int tags and counts are int, codes and ids std::int64_t,
// texts const char*, the list ends with the tag 0.
Q_FONT_HANDLE q_open_font(const char* path);
int q_font(Q_FONT_HANDLE handle, int command, ...);
int q_font_var(Q_FONT_HANDLE handle, int command, va_list args);
// Runs a read list (command 151).
int q_font_get(Q_FONT_HANDLE handle, va_list args);
void q_close_font(Q_FONT_HANDLE handle);
int q_child_file_create(Q_FONT_HANDLE handle, int ku, const char* name);

struct Q_OS2INFO {
    std::int32_t size;
    std::int64_t classValues[4];
    std::int64_t subSuperScript[8];
    std::int64_t strikeout[6];
    std::int64_t underLine[6];
    std::int64_t panose[10];
    std::int32_t readOnly;
    std::int32_t hasClass, hasSubSuperScript, hasStrikeout, hasUnderLine, hasPanose;
};

struct Q_BLUE_VAL {
    std::uint32_t size;
    std::int32_t readOnly;
    std::int64_t ascender, hHeight, xHeight, baseLine, descender;
    std::int64_t ascenderOver, hHeightOver, xHeightOver, baseLineOver, descenderOver;
    std::int64_t blueShift, blueFuzz;
    float blueScale;
    HGLOBAL hOther;
    std::uint32_t otherCapacity;
    std::uint32_t otherCount;
    std::uint32_t valueSize;
    std::int64_t designWindow[4];
    float italicAngle;
    std::int64_t italicBase, underlinePosition, underlineThickness;
    std::int64_t reserved[5];
};

int q_os2info_get(Q_FONT_HANDLE handle, HGLOBAL* block);
int q_os2info_set(Q_FONT_HANDLE handle, HGLOBAL block);
int q_os2info_end(HGLOBAL block);
int q_blue_val_get(Q_FONT_HANDLE handle, HGLOBAL* block);
int q_blue_val_set(Q_FONT_HANDLE handle, HGLOBAL block);
int q_blue_val_end(HGLOBAL block);

}  // namespace ngxcore
