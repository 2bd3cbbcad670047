#pragma once
// The image code's file helper. Paths are UTF-16 and name files of the local
// file system; every answer says what really happened. Writes go to a
// temporary file beside the target that is renamed into place only once all
// bytes are on disk, so a failed write never leaves a half-written file.
#include <cstdint>
#include <string>

#include "image/BitmapFormat.h"

namespace ngxcore {

class CFileReadWrite {
public:
    // Files larger than this are not read into memory.
    static constexpr uint64_t kMaxReadBytes = uint64_t(1) << 29;

    explicit CFileReadWrite(const char16_t* path);
    ~CFileReadWrite() = default;

    // The whole file named at construction, its length in *length; null
    // (length 0) when it cannot be read, is empty or is too large.
    ByteArray ReadFile(uint32_t* length = nullptr);
    // Length of a regular file, 0 when there is none (or it is too large).
    uint32_t GetFileLength(const char16_t* path);
    uint32_t GetFileLength();
    // Writes the bytes to path through a temporary file; true only when the
    // file is complete under its name.
    bool WriteFile(const char16_t* path, const unsigned char* data, uint32_t length);
    // True when the file is gone (removed now or not there before).
    bool DeleteFile(const char16_t* path);
    // Number of regular files in folder whose names match pattern ('*' and
    // '?' as wildcards); 0 when the folder cannot be read.
    int GetFileCount(const char16_t* folder, const char16_t* pattern);
    bool IsDirExist(const char16_t* path);
    bool IsFileExist(const char16_t* path);
    // The file name, the file name without its extension, the extension.
    std::u16string GetFinalElement(const char16_t* path);
    std::u16string GetFileTitle(const char16_t* path);
    std::u16string GetFileExtension(const char16_t* path);
    // Nothing in the engine builds names this way; no name is made.
    std::u16string MakeFileName(const char16_t* folder, int number, const char16_t* name);
    // The system's temporary folder, ending in "/".
    std::u16string GetTempPath();
    // Writes the bytes into a new file of the temporary folder whose name ends
    // in the final element of path; its path, or empty when nothing was written.
    std::u16string WriteTempFile(const char16_t* path, const unsigned char* data, uint32_t length);

private:
    char16_t path_[512];
};

}  // namespace ngxcore
