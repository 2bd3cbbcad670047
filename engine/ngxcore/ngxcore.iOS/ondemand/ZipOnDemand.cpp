// The minizip functions the package reader and writer call, each reaching
// the library opened on the first call. Without the library an archive does
// not open, as a file minizip cannot read does not.
#pragma GCC visibility push(hidden)
#include <minizip/unzip.h>
#include <minizip/zip.h>
#pragma GCC visibility pop

#include "ondemand/OnDemandLibrary.h"

// Unlike the XML entries, these take a fourth argument: the value the caller gets when the library
// cannot be reached. It has to fit the function's return type, so it is nullptr for a handle and
// an error code for a status.
#define ZIP_ENTRY(name, parameters, arguments, failed) \
    NGX_ON_DEMAND_ENTRY(minizip, name, parameters, arguments, failed)

extern "C" {

// The failure values have to read as errors to callers. unzReadCurrentFile returns a byte count,
// with 0 at the end of the entry, so a 0 here would pass for an empty file, while UNZ_PARAMERROR
// is negative. In unzGoToNextFile it also differs from the end-of-list code, so a loop does not
// take it for a normal finish.
ZIP_ENTRY(unzOpen64, (const void* path), (path), nullptr)
ZIP_ENTRY(unzClose, (unzFile file), (file), UNZ_PARAMERROR)
ZIP_ENTRY(unzGoToFirstFile, (unzFile file), (file), UNZ_PARAMERROR)
ZIP_ENTRY(unzGoToNextFile, (unzFile file), (file), UNZ_PARAMERROR)
ZIP_ENTRY(unzGetCurrentFileInfo64,
          (unzFile file, unz_file_info64* info, char* name, uLong nameSize, void* extra, uLong extraSize,
           char* comment, uLong commentSize),
          (file, info, name, nameSize, extra, extraSize, comment, commentSize), UNZ_PARAMERROR)
ZIP_ENTRY(unzOpenCurrentFile, (unzFile file), (file), UNZ_PARAMERROR)
ZIP_ENTRY(unzReadCurrentFile, (unzFile file, voidp buffer, unsigned size), (file, buffer, size), UNZ_PARAMERROR)
ZIP_ENTRY(unzCloseCurrentFile, (unzFile file), (file), UNZ_PARAMERROR)

ZIP_ENTRY(zipOpen, (const char* path, int append), (path, append), nullptr)
ZIP_ENTRY(zipOpenNewFileInZip,
          (zipFile file, const char* name, const zip_fileinfo* info, const void* localExtra, uInt localExtraSize,
           const void* globalExtra, uInt globalExtraSize, const char* comment, int method, int level),
          (file, name, info, localExtra, localExtraSize, globalExtra, globalExtraSize, comment, method, level),
          ZIP_PARAMERROR)
ZIP_ENTRY(zipWriteInFileInZip, (zipFile file, const void* buffer, unsigned size), (file, buffer, size), ZIP_PARAMERROR)
ZIP_ENTRY(zipCloseFileInZip, (zipFile file), (file), ZIP_PARAMERROR)
ZIP_ENTRY(zipClose, (zipFile file, const char* comment), (file, comment), ZIP_PARAMERROR)

}  // extern "C"
