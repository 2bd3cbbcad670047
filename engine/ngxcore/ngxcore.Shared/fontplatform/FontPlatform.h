#pragma once
// The classic desktop interface the outline font engine was written against,
// on POSIX: movable memory blocks by handle, integer file handles with open
// flags, two buffered file layers with big-endian number reads, temporary
// names, a string loader and error reporting. Everything lives in the engine
// namespace so the interface's names never meet the system's own.
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <string>

namespace ngxcore {

// Memory blocks: a handle is an index into one process-wide table; 0 is no block.
using HGLOBAL = std::uint64_t;
constexpr unsigned GMEM_MOVEABLE = 0x02;
constexpr unsigned GMEM_ZEROINIT = 0x40;
constexpr unsigned GMEM_MODIFY = 0x80;
constexpr unsigned GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;

HGLOBAL GlobalAlloc(unsigned flags, std::uint64_t size);
HGLOBAL GlobalReAlloc(HGLOBAL h, std::uint64_t size, unsigned flags);
HGLOBAL GlobalFree(HGLOBAL h);
void* GlobalLock(HGLOBAL h);
int GlobalUnlock(HGLOBAL h);
std::uint64_t GlobalSize(HGLOBAL h);
unsigned GlobalFlags(HGLOBAL h);

// Basic file calls.
struct OFSTRUCT {
    char szPathName[264];
};
constexpr unsigned OF_READ = 0x0;
constexpr unsigned OF_WRITE = 0x1;
constexpr unsigned OF_READWRITE = 0x2;
constexpr unsigned OF_SHARE_DENY_WRITE = 0x20;
constexpr unsigned OF_PARSE = 0x100;
constexpr unsigned OF_DELETE = 0x200;
constexpr unsigned OF_CREATE = 0x1000;
constexpr unsigned OF_EXIST = 0x4000;
constexpr unsigned OF_REOPEN = 0x8000;

int OpenFile(const char* path, OFSTRUCT* record, unsigned flags);
int _lclose(int fd);
std::int64_t _llseek(int fd, std::int64_t offset, int whence);
std::int64_t _lread(int fd, void* buffer, std::uint64_t count);
std::int64_t _hread(int fd, void* buffer, std::uint64_t count);
std::int64_t _lwrite(int fd, const void* data, std::uint64_t count);
std::int64_t _hwrite(int fd, const void* data, std::uint64_t count);
char* _fullpath(char* buffer, const char* path, std::size_t length);
int q_separate_path_and_file_name(const char* path, char* folder, char* name);
int q_remake_full_path_name(const char* directory, const char* path, char* buffer, std::size_t length);
int ph_remake_full_path_name(const char* directory, const char* path, char* buffer, std::size_t length);

// Result codes of the file layers.
constexpr int PH_ERR_OPEN = -20001;
constexpr int PH_ERR_FLUSH_LOCK = -23073;
constexpr int PH_ERR_WRITE = -23074;
constexpr int PH_ERR_SEEK = -23075;
constexpr int PH_ERR_READ = -23076;
constexpr int PH_ERR_EOF = -23082;
constexpr int Q_ERR_FLUSH = -25002;
constexpr int Q_ERR_SEEK = -25003;
constexpr int Q_ERR_READ32 = -25004;
constexpr int Q_ERR_READ16 = -25005;
constexpr int Q_ERR_WRITE32 = -25006;
constexpr int Q_ERR_WRITE16 = -25007;
constexpr int Q_ERR_DELETE = -25048;

// The ph_ buffered file: caller-owned storage, valid from ph_fopen to ph_fclose.
struct PH_FILE {
    int fd;
    HGLOBAL hBuffer;
    int mode;  // 0 reading, 1 writing
    std::uint16_t bufferSize;
    std::int16_t left;
    std::uint16_t index;
    std::int64_t position;
    std::int64_t size;
    char name[256];
};

int ph_fopen(PH_FILE* file, const char* path, const char* mode);
int ph_fclose(PH_FILE* file);
int ph_fflush(PH_FILE* file);
int ph_fread(void* buffer, std::uint64_t size, std::uint64_t count, PH_FILE* file);
int ph_fwrite(const void* data, std::uint64_t size, std::uint64_t count, PH_FILE* file);
int ph_fread16(std::uint16_t* values, std::uint64_t count, PH_FILE* file);
int ph_fread32(std::uint64_t* values, std::uint64_t count, PH_FILE* file);
int ph_fwrite16(const std::uint16_t* values, std::uint64_t count, PH_FILE* file);
int ph_fwrite32(const std::uint64_t* values, std::uint64_t count, PH_FILE* file);
int ph_fseek(PH_FILE* file, std::int64_t offset, int whence);
std::int64_t ph_ftell(PH_FILE* file);
int ph_fdelete(PH_FILE* file);
int open_file(const char* folder, const char* name, const char* mode, int* fd);
int w_open_file(const char* path, unsigned flags);

// The q_ buffered file: itself a memory block, made by q_fopen.
struct Q_FILE {
    HGLOBAL hSelf;
    int fd;
    int mode;  // 0 reading, 1 writing
    std::int64_t capacity;
    std::int64_t left;
    std::int64_t index;
    std::int64_t position;
    std::int64_t size;
    OFSTRUCT record;
    std::uint8_t* buffer;
    HGLOBAL hBuffer;
    char name[260];
    std::uint8_t builtin[4096];
};

Q_FILE* q_fopen(const char* path, const char* mode);
int q_fclose(Q_FILE* file);
int q_fflush(Q_FILE* file);
int q_fclose_delete(Q_FILE* file);
int q_fdelete(const char* path);
int q_fexist(const char* path);
const char* q_fname_get(Q_FILE* file, char* buffer, int length);
std::int64_t q_fread(void* buffer, std::int64_t size, std::int64_t count, Q_FILE* file);
std::int64_t q_fwrite(const void* data, std::int64_t size, std::int64_t count, Q_FILE* file);
char* q_fgets(char* buffer, int length, Q_FILE* file);
int q_fputs(const char* text, Q_FILE* file);
int q_fread16(std::uint16_t* values, std::int64_t count, Q_FILE* file);
int q_fread32(std::uint64_t* values, std::int64_t count, Q_FILE* file);
int q_fwrite16(const std::uint16_t* values, std::int64_t count, Q_FILE* file);
int q_fwrite32(const std::uint64_t* values, std::int64_t count, Q_FILE* file);
int q_fseek(Q_FILE* file, std::int64_t offset, int whence);
std::int64_t q_ftell(Q_FILE* file);
std::int64_t q_ftell_end(Q_FILE* file);
std::uint8_t* q_file_set_buff(Q_FILE* file, std::int64_t size);
std::int64_t q_atol(const char* text);

// Temporary names: unique files created exclusively inside a private folder
// of this process (made once with mkdtemp, removed with what is left in it
// when the process ends); buffer holds at least 260 bytes.
int GetTempFileName(const char* ignored, const char* prefix, unsigned unique, char* buffer);
int qGetTempFileName(int drive, const char* prefix, unsigned unique, char* buffer);
int w_get_temp_filename(int drive, const char* prefix, unsigned unique, char* buffer);

// String files are looked up in the folder set here (the engine data bundle).
void ph_set_string_folder(const std::string& folder);
int LoadString(const char* fileName, int id, char* buffer, int length);
int w_loadstring(const char* fileName, int id, char* buffer, int length);

// Reporting; both switches stay as they start.
extern int ph_warning_disable;
extern int ph_check_print_enable;
void ph_errcode(int code);
void ph_debugcode(int code);
void ph_warning(const char* format, ...);
void ph_debug(const char* format, ...);
void errph(const char* format, ...);
void errphsys(const char* format, ...);
void ph_checkp(const char* format, ...);
void OutputDebugString(const char* text);
void ph_err_init();
void qWinLocalMessageLoop();

}  // namespace ngxcore
