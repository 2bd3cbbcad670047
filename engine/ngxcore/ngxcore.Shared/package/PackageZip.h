#pragma once
// Writing and unpacking the zip archive of a .ngx package.
#include <cstdint>
#include <list>
#include <string>

namespace ngxcore {

// Limits on what an archive may expand to: packages hold a few XML files and
// the images embedded in a label, so anything far beyond is refused rather
// than unpacked.
struct PackageZipLimits {
    uint64_t maxEntrySize = 256ull << 20;
    uint64_t maxTotalSize = 1ull << 30;
    uint32_t maxEntries = 4096;
};

// Writes a new archive of the files, each under the name after its last "/",
// deflated, in list order. A file that cannot be read, an entry that cannot
// be written, or files past the limits the reader keeps to, fail the whole
// write. The archive is written beside its final path, synced to disk and
// renamed into place only when every entry was written, so a failed save
// leaves an existing file untouched; what a killed save left beside the same
// path is removed when the next write starts, where the file system keeps
// locks. A path that is a symbolic link writes the file it names, in that
// file's folder, and leaves the link as it was.
bool WritePackageZip(const std::string& archivePath, const std::list<std::string>& files,
                     const PackageZipLimits& limits = {});

// Unpacks every entry into folder (ending in "/") and lists the entry names.
// Entries whose names are absolute, hold a folder part or "..", whose data
// fails its check sum or differs from the size the header claims, or that
// exceed the limits, make the whole extraction fail.
bool ExtractPackageZip(const std::string& archivePath, std::list<std::string>& names,
                       const std::string& folder, const PackageZipLimits& limits = {});

}  // namespace ngxcore
