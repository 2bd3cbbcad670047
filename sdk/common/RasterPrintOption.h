#pragma once

#include <cstdint>
#include <string>

#include "common/Paper.h"

// Every print setting that reaches the common print library. A plain value: each
// holder keeps its own copy.
class RasterPrintOption {
public:
    RasterPrintOption() = default;
    RasterPrintOption(const RasterPrintOption&) = default;
    RasterPrintOption& operator=(const RasterPrintOption&) = default;
    virtual ~RasterPrintOption() = default;

    uint16_t paper_id = 255;  // 254: a free-size medium of custom_width by custom_length
    int32_t orientation = 1;  // 1 portrait, 2 landscape
    int32_t scalemode = 1;
    int32_t halftone = 1;  // 1 binary, 2 dither, 3 error diffusion
    int16_t half_threshold = 128;
    int32_t halign = 1;
    int32_t valign = 1;
    int32_t top_margin = 0;
    int32_t left_margin = 0;
    double scale = 1.0;
    bool is_mirror = false;
    bool is_rotate180 = false;
    bool is_endcut = false;
    bool is_autocut = false;
    uint16_t auto_cut_page = 1;
    bool is_specialtape = false;
    bool is_half = false;
    int8_t density = 5;
    uint8_t speed = 0;
    bool is_dashLine = false;
    bool is_peel = false;
    bool is_carbon = false;
    bool mode9 = true;
    bool is_cutmark = false;
    int32_t label_margin = 0;
    bool is_label_endcut = false;
    int32_t print_quality = 2;
    int32_t roll_case_mode = 1;
    int32_t paper_position = 1;  // 1 left, 2 centre, 3 right
    int32_t fy_feed = 1;
    int32_t check_print_end = 3;  // 1, 2 or 3: how the print-status loop ends pages
    std::string custompaper_path;
    int32_t custom_width = 0;  // dots, a multiple of 8
    int32_t custom_length = 0;
    int32_t custom_feed = 0;
    bool is_aes = false;
    std::string aes_strkey;
    std::string aes_striv;
    int32_t numberofcopies = 1;
    bool bidirectional = true;
    std::string save_file;
    bool overwrite = true;
    Paper paper;  // used instead of the catalogue when its printable width and length are set
    bool trim_tape_after_data = false;
    bool raw_mode = false;
    int32_t fy_paper_kind = 2;
    int32_t print_end_wait = 3;  // seconds after the last page, off the network
    bool is_legacy_halftone = false;
    bool is_zero_space = false;
};
