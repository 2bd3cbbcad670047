#pragma once
// Label packages made from a fuzz input: the input stands as one member
// (label.xml or prop.xml) of an otherwise well-formed package, stored
// uncompressed, so that every change of the fuzzer reaches the XML reader
// instead of breaking the archive.
#include <unzip.h>
#include <zip.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "FuzzScratch.h"

namespace fuzz {

// A small summary as the editor writes it.
inline constexpr std::string_view kPackageProp =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<meta:properties xmlns:meta=\"http://nuvex.example/nuvex/2007/ngx/meta\""
    " xmlns:dc=\"http://purl.org/dc/elements/1.1/\"><dc:title>Fuzz</dc:title>"
    "<meta:revision>1</meta:revision><meta:editTime>0</meta:editTime></meta:properties>\n";

// An empty label of the default printer.
inline constexpr std::string_view kPackageLabel =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<nx:document xmlns:nx=\"http://nuvex.example/nuvex/2007/ngx/main\" version=\"1.5\""
    " generator=\"Nuvex Editor\"><nx:body><nx:objects/></nx:body></nx:document>\n";

// Writes a package of the two members to path; false when the archive could
// not be written (the target then has nothing to test).
inline bool WritePackage(const std::string& path, std::string_view label, std::string_view prop) {
    zipFile zf = zipOpen(path.c_str(), APPEND_STATUS_CREATE);
    if (!zf) return false;
    bool ok = true;
    for (const auto& [name, bytes] : {std::pair{"label.xml", label}, std::pair{"prop.xml", prop}}) {
        zip_fileinfo info{};
        ok = ok && zipOpenNewFileInZip(zf, name, &info, nullptr, 0, nullptr, 0, nullptr, 0, 0) == ZIP_OK &&
             zipWriteInFileInZip(zf, bytes.data(), unsigned(bytes.size())) == ZIP_OK &&
             zipCloseFileInZip(zf) == ZIP_OK;
    }
    return zipClose(zf, nullptr) == ZIP_OK && ok;
}

// The bytes of one member of a package; none when the archive or the member
// cannot be read.
inline std::optional<std::string> ReadMember(const std::string& path, const char* name) {
    struct Closer {
        void operator()(void* uz) const { unzClose(uz); }
    };
    const std::unique_ptr<void, Closer> uz(unzOpen(path.c_str()));
    if (!uz || unzLocateFile(uz.get(), name, 1) != UNZ_OK || unzOpenCurrentFile(uz.get()) != UNZ_OK)
        return std::nullopt;
    std::string bytes;
    char chunk[16384];
    int got = 0;
    while ((got = unzReadCurrentFile(uz.get(), chunk, sizeof chunk)) > 0) bytes.append(chunk, size_t(got));
    const bool whole = unzCloseCurrentFile(uz.get()) == UNZ_OK && got == 0;
    return whole ? std::optional<std::string>(std::move(bytes)) : std::nullopt;
}

}  // namespace fuzz
