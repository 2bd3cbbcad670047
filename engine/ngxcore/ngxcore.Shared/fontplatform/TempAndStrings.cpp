/*
 * Creates temporary files in a folder private to the process, looks up numbered strings in text
 * files, and prints diagnostics. The folder is made on first need and removed with its contents at
 * normal exit, so a file that must outlive the process has to be moved elsewhere. String lookups
 * start from a folder set beforehand with ph_set_string_folder. Two global switches decide which
 * of the diagnostic functions print.
 */
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "fontplatform/FontPlatform.h"

namespace ngxcore {

namespace {

std::string& StringFolder() {
    static std::string folder;
    return folder;
}

// One private folder per process: names made inside it cannot be guessed or
// raced by other users of /tmp. No one else can use it, so it goes when the
// process that made it ends (a forked child that exits leaves it alone).
struct PrivateFolder {
    std::string path;
    pid_t owner = getpid();

    PrivateFolder() {
        // mkdtemp replaces the X characters in place, so this has to be a writable array. On
        // failure the path stays empty.
        char pattern[] = "/tmp/nuvexqXXXXXX";
        if (mkdtemp(pattern)) path = pattern;
    }
    ~PrivateFolder() {
        std::error_code ec;
        if (!path.empty() && getpid() == owner) std::filesystem::remove_all(path, ec);
    }
};

const std::string& PrivateTempFolder() {
    static const PrivateFolder folder;
    return folder.path;
}

}  // namespace

// The result is 0 in every case; success shows only in a buffer that is not empty. The caller must
// provide at least 41 bytes: 17 for the folder, 1 for the slash, up to 16 of prefix, 6 random
// characters and the terminator.
int qGetTempFileName(int, const char* prefix, unsigned, char* buffer) {
    if (!buffer) return 0;
    buffer[0] = '\0';
    const std::string& folder = PrivateTempFolder();
    if (folder.empty()) return 0;
    std::string name = folder + "/" + std::string(prefix ? prefix : "").substr(0, 16) + "XXXXXX";
    // mkstemp creates the file as well as the name, so the name stays taken after the descriptor
    // is closed.
    const int fd = mkstemp(name.data());
    if (fd < 0) return 0;
    close(fd);
    std::memcpy(buffer, name.c_str(), name.size() + 1);
    return 0;
}

int GetTempFileName(const char*, const char* prefix, unsigned unique, char* buffer) {
    return qGetTempFileName(0, prefix, unique, buffer);
}

int w_get_temp_filename(int drive, const char* prefix, unsigned unique, char* buffer) {
    return qGetTempFileName(drive, prefix, unique, buffer);
}

void ph_set_string_folder(const std::string& folder) {
    StringFolder() = folder;
}

int LoadString(const char* fileName, int id, char* buffer, int length) {
    std::string path = StringFolder();
    if (!path.empty() && path.back() != '/') path += '/';
    path += fileName ? fileName : "";
    if (path.size() > 127 || !buffer) return 0;
    std::ifstream in(path);
    if (!in) return 0;
    std::string line;
    while (std::getline(in, line)) {
        if (line.size() > 255) line.resize(255);
        std::size_t i = 0;
        long number = 0;
        bool digits = false;
        while (i < line.size() && line[i] >= '0' && line[i] <= '9' && i < 10) {
            number = number * 10 + (line[i++] - '0');
            digits = true;
        }
        if (!digits || number != id) continue;
        buffer[0] = '\0';
        const std::size_t quote = line.find('"');
        // The first line with the number decides; without a quote on it the search ends there.
        if (length <= 0 || quote == std::string::npos) return 0;
        int n = 0;
        for (std::size_t k = quote + 1; k < line.size() && n < length; ++k) {
            if (line[k] == '"' || line[k] == '\n' || line[k] == '\r') break;
            buffer[n++] = line[k];
        }
        if (n < length) buffer[n] = '\0';
        return n;
    }
    return 0;
}

// LoadString returns 0 for an empty text as well as for a missing one, so both give -1 here.
int w_loadstring(const char* fileName, int id, char* buffer, int length) {
    return LoadString(fileName, id, buffer, length) > 0 ? 0 : -1;
}

// Both kinds of output start switched off. This switch silences ph_errcode and ph_warning, while
// the next one enables ph_debugcode, ph_debug, errph and ph_checkp. errphsys heeds neither.
int ph_warning_disable = 1;
int ph_check_print_enable = 0;

void ph_errcode(int code) {
    if (ph_warning_disable) return;
    char text[64];
    std::snprintf(text, sizeof text, "PH ERR %d\n", code);
    std::fputs(text, stderr);
}

void ph_debugcode(int code) {
    if (ph_check_print_enable) std::fprintf(stderr, "PH debug %d\n", code);
}

namespace {

void Formatted(FILE* out, const char* format, va_list args) {
    char text[256];
    std::vsnprintf(text, sizeof text, format, args);
    // The message is cut at 255 characters. It is already formatted, so fputs prints any percent
    // sign in it as it stands.
    std::fputs(text, out);
}

}  // namespace

void ph_warning(const char* format, ...) {
    if (ph_warning_disable) return;
    va_list args;
    va_start(args, format);
    Formatted(stderr, format, args);
    va_end(args);
}

void ph_debug(const char* format, ...) {
    if (!ph_check_print_enable) return;
    va_list args;
    va_start(args, format);
    Formatted(stderr, format, args);
    va_end(args);
}

void errph(const char* format, ...) {
    if (!ph_check_print_enable) return;
    va_list args;
    va_start(args, format);
    Formatted(stderr, format, args);
    va_end(args);
}

void errphsys(const char* format, ...) {
    // Saved first, because the formatting and printing below may change errno.
    const int saved = errno;
    va_list args;
    va_start(args, format);
    Formatted(stderr, format, args);
    va_end(args);
    std::fprintf(stderr, "  errno=%s\n", std::strerror(saved));
}

void ph_checkp(const char* format, ...) {
    if (!ph_check_print_enable) return;
    va_list args;
    va_start(args, format);
    // Unlike its siblings, this one writes to stdout.
    Formatted(stdout, format, args);
    va_end(args);
}

void OutputDebugString(const char* text) {
    std::printf("%s", text ? text : "");
}

void ph_err_init() {}
void qWinLocalMessageLoop() {}

}  // namespace ngxcore
