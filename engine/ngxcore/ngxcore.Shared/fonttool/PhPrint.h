#pragma once
// The proof print-out: a PostScript program that prints a font's glyphs with
// their points and hints and a footer of font information. One print-out at a
// time; its state is process-wide.
#include <cstdint>

#include "fonttool/QFontHandle.h"

namespace ngxcore {

constexpr int PH_ERR_PRINT_BUFFER = -23084;
// The output file could not be created; nothing was written.
constexpr int PH_ERR_PRINT_OPEN = -23085;

// The procedure sets of the common header.
extern const char qheadalp_ps0[], qheadalp_ps1[], qheadalp_ps2[], qheadalp_ps3[], qheadalp_ps4[];

int ph_print_start(void* deviceContext, void* module, void* ignored, const char* outputName,
                   const std::int32_t* cancelFlag);
void ph_pout(const char* text);
void ph_pwrite(const void* bytes, std::int64_t count);
void ph_print(const char* format, ...) __attribute__((format(printf, 1, 2)));
bool ph_is_print_continue();
int ph_print_end();
bool ph_common_header_print(int copies);
void ph_down_load_info_print(Q_FONT_HANDLE font, int charCount, int hintType, std::int64_t firstCode,
                             std::int64_t lastCode);
int ph_text_resource_print(const char* fileName);

}  // namespace ngxcore
