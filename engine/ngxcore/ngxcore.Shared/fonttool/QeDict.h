#pragma once
// Font dictionary files: one outline font as a tree of keyed dictionaries in a
// single big-endian file, with versioned shape records, and their upkeep
// (backup copy, compaction).
#include <cstdint>

#include "fontplatform/FontPlatform.h"
#include "fonttool/QDate.h"
#include "fonttool/QFontHandle.h"

namespace ngxcore {

constexpr std::uint8_t QE_EMPTY = 0x00;
constexpr std::uint8_t QE_INT = 0x10;
constexpr std::uint8_t QE_REAL = 0x11;
constexpr std::uint8_t QE_BOOL = 0x20;
constexpr std::uint8_t QE_SHAPE = 0x30;
constexpr std::uint8_t QE_ARRAY = 0x40;
constexpr std::uint8_t QE_STRING = 0x41;
constexpr std::uint8_t QE_DICT = 0x42;

// One element of an item path; a path ends with an element of type 0 and
// holds at most four others.
struct Q_PATH_ELEMENT {
    std::uint8_t type;  // QE_STRING with text, QE_INT with key, 0 ends
    const char* text;
    std::int64_t key;
};
using Q_ITEM_PATH = Q_PATH_ELEMENT[5];

struct Q_CELL_REF {
    std::int64_t position;
    std::uint8_t type;
    std::uint8_t second;
    std::uint16_t count;
    std::int64_t offset;
};

extern const char szFontType[], szPaintType[], szFontName[], szFontMatrix[], szFontBBox[], szFontInfo[],
    szNotice[], szFullName[], szFamilyName[], szWeight[], szVersion[], szDate[], szUpdate[], szItalicAngle[],
    szIsFixedPitch[], szUnderlinePosition[], szUnderlineThickness[], szVLineWidth[], szHLineWidth[], szPrivate[],
    szBlueValues[], szSubrs[], szCharStrings[], szCharFigures[], szEncoding[], szOS2[], szCAFD[], szItalicBase[];

constexpr int QE_ERR_NOT_FOUND = -1;
constexpr int QE_ERR_NOT_DICT = -25009;
constexpr int QE_ERR_PARENT_NOT_DICT = -25010;
constexpr int QE_ERR_DELETE_NOT_DICT = -25011;
constexpr int QE_ERR_DELETE = -25012;
constexpr int QE_ERR_ROOT = -25017;
constexpr int QE_ERR_KEY_TYPE = -25018;
constexpr int QE_ERR_VALUE_TYPE = -25019;
constexpr int QE_ERR_SHAPE_SHORT = -25023;
constexpr int QE_ERR_DICT_SHORT = -25024;
constexpr int QE_ERR_HEADER_READ = -25025;
constexpr int QE_ERR_CELL_READ = -25026;
constexpr int QE_ERR_COPY_READ = -25027;
constexpr int QE_ERR_RELOCATE_READ = -25028;
constexpr int QE_ERR_STRING_READ = -25029;
constexpr int QE_ERR_SHAPE_HEADER_READ = -25030;
constexpr int QE_ERR_COPY_STRING_READ = -25031;
constexpr int QE_ERR_SLOTS_WRITE = -25032;
constexpr int QE_ERR_NEW_SLOTS_WRITE = -25033;
constexpr int QE_ERR_SHAPE_WRITE = -25034;
constexpr int QE_ERR_HEADER_WRITE = -25035;
constexpr int QE_ERR_CELL_WRITE = -25036;
constexpr int QE_ERR_STRING_WRITE = -25037;
constexpr int QE_ERR_COPY_WRITE = -25038;
constexpr int QE_ERR_RELOCATE_WRITE = -25039;
constexpr int QE_ERR_SHAPE_HEADER_WRITE = -25040;
constexpr int QE_ERR_COPY_STRING_WRITE = -25041;
constexpr int QE_ERR_SHRINK_OPEN = -25043;
constexpr int QE_ERR_SOURCE_OPEN = -25044;
constexpr int QE_ERR_DEST_CREATE = -25045;
// No 4096-byte copy buffer: nothing was relocated or copied.
constexpr int QE_ERR_NO_BUFFER = -25051;

// Creating and finding.
Q_FILE* create_and_open_qe_file(const char* name, int fontType);
int qe_create_new_dict(Q_FILE* file, std::int64_t cellPosition);
int search_item_in_dict(Q_FILE* file, std::uint8_t parentType, std::uint16_t parentCount, std::int64_t parentOffset,
                        std::uint8_t keyType, const char* keyText, std::int64_t key);
int search_item_from_top_and_seek(Q_FILE* file, std::int64_t* position, const Q_PATH_ELEMENT* path);
int search_or_add_qe_item_and_seek(Q_FILE* file, const Q_PATH_ELEMENT* path);
int add_item_to_dict(Q_FILE* file, Q_CELL_REF* newKey, const char* keyText, Q_CELL_REF* parent,
                     std::int64_t* valuePosition);

// Writing values. A value cell is written in place, keeping its second byte.
int qe_write_value_cell(Q_FILE* file, std::int64_t position, std::uint8_t type, std::uint16_t count,
                        std::uint32_t value);
int update_qe_string_item(Q_FILE* file, const char* text, const Q_PATH_ELEMENT* path);
int update_array_data(Q_FILE* file, const std::int64_t* values64, const std::uint32_t* realBits,
                      const std::int16_t* values16, int count);
int write_shape_data(Q_FONT_HANDLE fontHandle, Q_FILE* file, std::int64_t size, const void* data,
                     const Q_PATH_ELEMENT* path);
int delete_item_in_dict(Q_FILE* file, std::int64_t key, const Q_PATH_ELEMENT* path);
int set_whole_dict_data(Q_FILE* file, HGLOBAL block, int count, const Q_PATH_ELEMENT* path);

// Reading values.
int qe_read_cell(Q_FILE* file, std::int64_t position, Q_CELL_REF* cell);
int read_qe_string_item(Q_FILE* file, char* buffer, int length, const Q_PATH_ELEMENT* path);
int read_shape_data(Q_FILE* file, int version, std::int64_t* size, HGLOBAL* block, const Q_PATH_ELEMENT* path);
// The number of older versions behind the newest shape at path.
int qe_shape_version_count(Q_FILE* file, std::int32_t* count, const Q_PATH_ELEMENT* path);
int get_whole_dict(Q_FILE* file, HGLOBAL* block, std::int32_t* count, std::int64_t* size,
                   const Q_PATH_ELEMENT* path);
int get_int_dict_id_list(Q_FILE* file, std::int32_t* count, HGLOBAL* block, int sort, const Q_PATH_ELEMENT* path);

// Dates and codes.
void date_string_to_date_struct(const char* text, Q_DATE* date);
// YYYYMMDDhhmmss into at least 15 bytes.
void date_struct_to_date_string(const Q_DATE* date, char* text);
std::int64_t q_get_ku_code_from_char_code(std::int64_t code);

// Maintenance.
int file_full_copy(Q_FILE* source, Q_FILE* destination);
int ff_copy(Q_FILE* source, Q_FILE* destination, std::int64_t count);
int q_file_backup(const char* name, const char* extension);
int q_shrink_file(const char* name, int makeBackup, int keep);
int qTvFileCopy(const char* source, const char* destination, int keep);
// The compaction's steps. Each copies what a source cell reaches to the end of
// the destination (keeping the newest shape version and keep older ones) and
// writes the new cell at destinationPosition; copy_shape_body gives the new
// record's offset in *placed instead.
int copy_dictionary(Q_FILE* source, Q_FILE* destination, const Q_CELL_REF* cell, std::int64_t destinationPosition,
                    int keep);
int copy_a_cell(Q_FILE* source, Q_FILE* destination, std::int64_t sourcePosition, std::int64_t destinationPosition,
                int keep);
int copy_string(Q_FILE* source, Q_FILE* destination, const Q_CELL_REF* cell, std::int64_t destinationPosition);
int copy_shape_body(Q_FILE* source, Q_FILE* destination, std::int64_t offset, int keep, std::int64_t* placed);

}  // namespace ngxcore
