#include "files/NxFolders.h"

#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <system_error>
#include <utility>
#include <vector>

#include "base/TextEncoding.h"

namespace fs = std::filesystem;

namespace ngxcore {

namespace {

std::string HomeDir() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir)
        return found->pw_dir;
    return {};
}

std::string BundlePath(const std::string& root, const char* name) {
    if (root.empty()) return {};
    const std::string path = root + "/" + name + ".bundle";
    std::error_code ec;
    return fs::is_directory(path, ec) ? path : std::string();
}

}  // namespace

std::string GetResourceRootDir() {
    // The binary that holds this very function: the engine library when the
    // program loads it, or the program itself when it links the engine in.
    Dl_info info{};
    if (!dladdr(reinterpret_cast<void*>(&GetResourceRootDir), &info) || !info.dli_fname) return {};
    // The loader names the main program by its argv[0], which may be
    // relative to a folder the program has left since.
    fs::path named(info.dli_fname);
    if (!named.is_absolute()) named = "/proc/self/exe";
    std::error_code ec;
    fs::path binary = fs::canonical(named, ec);
    if (ec) return {};
    return (binary.parent_path() / "resources").string();
}

void GetResourceDir(std::string& fontsDir, std::string& dataDir, std::string& nxdDir, std::string& icuDir) {
    const std::string root = GetResourceRootDir();
    fontsDir = BundlePath(root, "fonts");
    dataDir = BundlePath(root, "ngxdata");
    nxdDir = BundlePath(root, "nxd");
    icuDir = BundlePath(root, "icu");
}

namespace {

// The documents folder the desktop's user-dirs.dirs names, as in
// XDG_DOCUMENTS_DIR="$HOME/Papers"; empty when it names none.
std::string UserDirsDocuments(const std::string& home) {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const std::string file =
        (config && config[0] == '/' ? std::string(config) : home + "/.config") + "/user-dirs.dirs";
    std::ifstream in(file);
    std::string line;
    const std::string key = "XDG_DOCUMENTS_DIR=\"";
    while (std::getline(in, line)) {
        if (line.compare(0, key.size(), key) != 0) continue;
        const size_t end = line.find('"', key.size());
        if (end == std::string::npos) return {};
        std::string value = line.substr(key.size(), end - key.size());
        if (value.compare(0, 5, "$HOME") == 0) value = home + value.substr(5);
        return value.empty() || value[0] != '/' ? std::string() : value;
    }
    return {};
}

}  // namespace

std::u16string getApplicationDataDirectoryNative() {
    const char* xdg = std::getenv("XDG_DOCUMENTS_DIR");
    if (xdg && xdg[0] == '/') return u8ToU16string(xdg);
    const std::string home = HomeDir();
    if (home.empty()) return {};
    const std::string named = UserDirsDocuments(home);
    return u8ToU16string((named.empty() ? home + "/Documents" : named).c_str());
}

std::u16string getApplicationDataDirectory() {
    return getApplicationDataDirectoryNative();
}

std::u16string makeNxPrinterDirectory(const std::u16string& printerName) {
    // The name comes from a printer or a document; it must name one folder
    // inside NxPrinters and nothing else.
    if (printerName.empty() || printerName.find_first_of(u"/\\") != std::u16string::npos ||
        printerName.find(u"..") != std::u16string::npos || printerName.find(u'\0') != std::u16string::npos)
        return {};
    const std::u16string documents = getApplicationDataDirectory();
    if (documents.empty()) return {};
    const std::u16string path = documents + u"/NxPrinters/" + printerName;
    return makeNxPrinterDirectoryNative(path) ? path : std::u16string();
}

bool makeNxPrinterDirectoryNative(const std::u16string& path) {
    const std::string utf8 = u16stringToString(path, 0);
    if (utf8.empty()) return false;
    std::error_code ec;
    fs::create_directories(utf8, ec);
    return fs::is_directory(utf8, ec);
}

namespace {

std::string TempBase() {
    std::error_code ec;
    std::string base = fs::temp_directory_path(ec).string();
    if (ec || base.empty()) base = "/tmp";
    if (base.back() != '/') base += '/';
    return base;
}

// mkdtemp's six letters or digits, and the name's end.
bool EndsInUniqueSuffix(const char* rest) {
    for (int i = 0; i < 6; ++i)
        if (!std::isalnum(static_cast<unsigned char>(rest[i]))) return false;
    return rest[6] == '\0';
}

// "NGX", 14 digits of time, 8 random digits and the suffix, or `prefix` and
// the suffix: the only names the sweep below ever looks at.
bool IsHeldFolderName(const char* name, const std::string& prefix) {
    if (!prefix.empty() && std::strncmp(name, prefix.c_str(), prefix.size()) == 0)
        return EndsInUniqueSuffix(name + prefix.size());
    if (std::strncmp(name, "NGX", 3) != 0) return false;
    for (size_t i = 3; i < 3 + 22; ++i)
        if (name[i] < '0' || name[i] > '9') return false;
    return EndsInUniqueSuffix(name + 3 + 22);
}

std::string WithSlash(std::string path) {
    if (!path.empty() && path.back() != '/') path += '/';
    return path;
}

// The descriptors that hold this process's locks, by folder path.
struct HeldLocks {
    std::mutex mutex;
    std::map<std::string, int> byPath;
};

HeldLocks& Held() {
    static HeldLocks* held = new HeldLocks;  // outlives every static that removes a folder
    return *held;
}

struct Descriptor {
    int fd;
    explicit Descriptor(int d) : fd(d) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (fd >= 0) close(fd);
    }
    int release() { return std::exchange(fd, -1); }
};

}  // namespace

std::string CreateTempFolder() {
    const std::string base = TempBase();

    char stamp[32] = {};
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (!localtime_r(&now, &local) || !std::strftime(stamp, sizeof stamp, "%Y%m%d%H%M%S", &local)) return {};

    unsigned seed;
    try {
        std::random_device device("/dev/urandom");
        seed = device();
    } catch (const std::exception&) {
        seed = static_cast<unsigned>(now) ^ static_cast<unsigned>(getpid());
    }
    std::mt19937 generator(seed);
    std::uniform_int_distribution<int> digits(10000000, 99999999);

    char number[16];
    std::snprintf(number, sizeof number, "%08d", digits(generator));
    const std::string path = MakeHeldFolder(base + "NGX" + stamp + number + "XXXXXX");
    return path.empty() ? path : path + "/";
}

std::string MakeHeldFolder(const std::string& pattern) {
    // Another start's sweep may take a folder in the moment between its
    // making and its lock, and a loaded machine may refuse a lock for a
    // moment; then a new one is made.
    for (int attempt = 0; attempt < 64; ++attempt) {
        // mkdtemp makes the folder itself, mode 0700, and never hands out one
        // that already exists, so nobody can plant a folder under the name first.
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        if (!mkdtemp(buffer.data())) return {};
        const std::string path(buffer.data());
        // Close-on-exec: a program the editor starts must not keep the
        // folder alive after the editor ends.
        Descriptor folder(open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        // Gone before it could be opened: the sweep took it.
        if (folder.fd < 0 && errno == ENOENT) continue;
        if (folder.fd < 0 || flock(folder.fd, LOCK_SH) != 0) {
            // Still empty and unlocked: nobody else can be using it.
            rmdir(path.c_str());
            continue;
        }
        struct stat held {}, named {};
        if (fstat(folder.fd, &held) != 0 || stat(path.c_str(), &named) != 0 || held.st_ino != named.st_ino ||
            held.st_dev != named.st_dev)
            continue;
        std::lock_guard lock(Held().mutex);
        Held().byPath[WithSlash(path)] = folder.release();
        return path;
    }
    return {};
}

void ReleaseTempFolder(const std::string& path) {
    HeldLocks& held = Held();
    std::lock_guard lock(held.mutex);
    const auto it = held.byPath.find(WithSlash(path));
    if (it == held.byPath.end()) return;
    close(it->second);
    held.byPath.erase(it);
}

int RemoveAbandonedTempFolders(const std::string& prefix) {
    const std::string base = TempBase();
    std::vector<std::string> candidates;
    {
        std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(base.c_str()), closedir);
        if (!dir) return 0;
        while (const dirent* entry = readdir(dir.get()))
            if (IsHeldFolderName(entry->d_name, prefix)) candidates.push_back(base + entry->d_name);
    }
    int removed = 0;
    for (const std::string& path : candidates) {
        Descriptor folder(open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (folder.fd < 0) continue;
        struct stat st {};
        if (fstat(folder.fd, &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != geteuid()) continue;
        // A running process holds a shared lock, this one included (locks of
        // two descriptors conflict within one process too); a killed one
        // holds nothing any more.
        if (flock(folder.fd, LOCK_EX | LOCK_NB) != 0) continue;
        std::error_code ec;
        fs::remove_all(path, ec);
        if (!ec) ++removed;
    }
    return removed;
}

}  // namespace ngxcore
