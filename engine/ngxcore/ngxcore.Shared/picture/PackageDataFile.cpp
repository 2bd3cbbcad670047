/*
 * Moves blocks of bytes between memory and single files in the package's temporary folder. Writing
 * picks a fresh name and returns it; reading takes such a name back and refuses one that could
 * lead out of the folder. Both directions are all or nothing: a partial write is deleted and a
 * short read yields null with size 0.
 */
#include "picture/PackageDataFile.h"

#include <cstdio>
#include <memory>
#include <new>

#include "base/TextEncoding.h"
#include "package/NgxCtrl.h"
#include "package/PackageZip.h"

namespace ngxcore {

namespace {
// unique_ptr skips its deleter for null, so a failed fopen never reaches fclose.
struct FileCloser {
    void operator()(FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<FILE, FileCloser>;
}  // namespace

bool IsPlainMemberName(const std::u16string& name) {
    if (name.empty() || name.find(u"..") != std::u16string::npos) return false;
    for (char16_t c : name)
        if (c == u'/' || c == u'\\' || c == 0) return false;
    return true;
}

std::u16string WritePackageDataFile(CNgxCtrl& ctx, const unsigned char* bytes, uint32_t length,
                                    const std::u16string& extension) {
    std::u16string name = ctx.CreateUniqueName();
    if (!extension.empty()) name += u"." + extension;
    // The folder and name are joined without a separator, so the folder string has to end with
    // one.
    const std::string path = ctx.GetCurrentTempFolder() + u16stringToString(name, 0);
    bool written = false;
    if (File f{std::fopen(path.c_str(), "wb")}) {
        written = std::fwrite(bytes, 1, length, f.get()) == length;
        // Buffered bytes may fail only at closing, so fclose's result counts too. It stands first
        // in the condition so that it runs even after a short write, and release() prevents a
        // second close.
        written = (std::fclose(f.release()) == 0) && written;
    }
    if (!written) {
        std::remove(path.c_str());
        return u"";
    }
    ctx.AddObjectFile(path);
    return name;
}

ByteArray ReadPackageDataFile(CNgxCtrl& ctx, const std::u16string& name, uint32_t& size) {
    size = 0;
    // With an empty folder the path would resolve against the process's working directory.
    if (!IsPlainMemberName(name) || ctx.GetCurrentTempFolder().empty()) return nullptr;
    File f{std::fopen((ctx.GetCurrentTempFolder() + u16stringToString(name, 0)).c_str(), "rb")};
    if (!f || std::fseek(f.get(), 0, SEEK_END) != 0) return nullptr;
    const long end = std::ftell(f.get());
    // Covers ftell's -1 on failure as well as an empty file, which counts as no data.
    if (end <= 0 || static_cast<uint64_t>(end) > PackageZipLimits{}.maxEntrySize) return nullptr;
    std::rewind(f.get());
    ByteArray bytes(new (std::nothrow) unsigned char[end]());
    if (!bytes || std::fread(bytes.get(), 1, static_cast<size_t>(end), f.get()) != static_cast<size_t>(end))
        return nullptr;
    size = static_cast<uint32_t>(end);
    return bytes;
}

}  // namespace ngxcore
