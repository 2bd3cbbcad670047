// Files, folders and installed printer descriptions on Linux: folders follow
// the XDG layout, printer descriptions live under the PPD folder setting.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "SDKInterface/QSISettings.h"
#include "TVFrameworks/TVCoreBase/TVCoreBase.h"

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kPathLimit = 1024;

std::optional<std::string> pathOf(TVURL url) {
    if (!url) return std::nullopt;
    std::string u = url;
    if (u.rfind("file://", 0) != 0) return u.empty() ? std::nullopt : std::optional<std::string>(u);
    u = u.substr(7);
    if (u.rfind("localhost/", 0) == 0) u = u.substr(9);
    std::string out;
    for (std::size_t i = 0; i < u.size(); ++i) {
        if (u[i] == '%' && i + 2 < u.size() && std::isxdigit(static_cast<unsigned char>(u[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(u[i + 2]))) {
            out.push_back(static_cast<char>(std::stoi(u.substr(i + 1, 2), nullptr, 16)));
            i += 2;
        } else {
            out.push_back(u[i]);
        }
    }
    if (out.empty()) return std::nullopt;
    return out;
}

std::string urlOf(const fs::path& p, bool isDirectory) {
    std::string s = "file://" + p.lexically_normal().string();
    if (isDirectory && s.back() != '/') s.push_back('/');
    return s;
}

std::optional<std::string> withRelative(const fs::path& folder, const char* relative, bool isDirectory) {
    if (!relative) return urlOf(folder, true);
    return urlOf(folder / fs::path(relative).relative_path(), isDirectory);
}

std::string home() {
    const char* h = std::getenv("HOME");
    return h ? h : "/";
}

std::optional<fs::path> libraryFolder(std::int32_t mask) {
    switch (mask) {
        case 1: {
            const char* d = std::getenv("XDG_DATA_HOME");
            return d && *d ? fs::path(d) : fs::path(home()) / ".local/share";
        }
        case 2:
            return fs::path("/usr/local/share");
        case 8:
            return fs::path("/usr/share");
        default:
            return std::nullopt;  // no network domain here
    }
}

// The localisation folders of a bundle of printer descriptions: "<x>.lproj"
// subfolders; a folder without any is one localisation, "en".
std::vector<std::string> localizations(const fs::path& folder) {
    std::vector<std::string> out;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec))
        if (e.is_directory(ec) && e.path().extension() == ".lproj") out.push_back(e.path().stem().string());
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<fs::path> resources(const fs::path& folder, const std::string& localization) {
    fs::path root = folder;
    if (!localizations(folder).empty()) {
        root = folder / (localization + ".lproj");
    } else if (localization != "en") {
        return {};
    }
    std::vector<fs::path> out;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, fs::directory_options::skip_permission_denied, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (it->is_regular_file(ec) && it->path().extension() == ".gz") out.push_back(it->path());
    }
    std::sort(out.begin(), out.end());
    return out;
}

std::string ppdFolderUrl() {
    return urlOf(QSISettings::current().ppdFolder, true);
}

}  // namespace

char* TVFileUtilityConvertURLToPath(TVURL url) {
    auto p = pathOf(url);
    if (!p || p->size() + 1 > kPathLimit) return nullptr;
    char* buffer = static_cast<char*>(std::calloc(kPathLimit, 1));
    if (!buffer) return nullptr;
    std::memcpy(buffer, p->c_str(), p->size());
    return buffer;
}

std::int32_t fileExsistence(const char* path) {
    return path && ::access(path, F_OK) == 0 ? 1 : 0;
}

std::int32_t TVFileUtilityIsExist(TVURL url) {
    auto p = pathOf(url);
    return p ? fileExsistence(p->c_str()) : 0;
}

std::int32_t TVFileUtilityIsExistBundledApplication(TVURL bundle) {
    auto p = pathOf(bundle);
    if (!p) return 0;
    std::error_code ec;
    fs::path path(*p);
    auto executable = [&](const fs::path& f) {
        return fs::is_regular_file(f, ec) && ::access(f.c_str(), X_OK) == 0;
    };
    // A program, or a folder holding a program of the folder's name.
    if (executable(path)) return 1;
    if (!fs::is_directory(path, ec)) return 0;
    std::string name = path.filename().empty() ? path.parent_path().stem().string() : path.stem().string();
    return executable(path / name) || executable(path / "bin" / name) ? 1 : 0;
}

std::int32_t TVFileUtilityRemoveFile(TVURL url) {
    auto p = pathOf(url);
    if (!p) return 0;
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(*p, ec))) return 0;
    fs::remove_all(*p, ec);
    return ec ? 1 : 0;
}

std::int32_t TVFileUtilityChmod(TVURL url) {
    auto p = pathOf(url);
    if (!p) return 0;
    if (::access(p->c_str(), F_OK) != 0) return 1;
    return ::chmod(p->c_str(), 0775) == 0 ? 0 : -1;
}

std::int32_t permissionCheck(const char* folder, const char* file) {
    if (folder && ::access(folder, W_OK) != 0) return 1;
    if (file && ::access(file, F_OK) == 0 && ::access(file, W_OK) != 0) return 1;
    return 0;
}

std::int32_t TVFileUtilityPermission(TVURL folder, TVURL file) {
    auto a = pathOf(folder);
    auto b = pathOf(file);
    return permissionCheck(a ? a->c_str() : nullptr, b ? b->c_str() : nullptr);
}

std::int32_t TVFileUtilityPermissionFile(TVURL file) {
    auto p = pathOf(file);
    if (!p) return 1;
    fs::path parent = fs::path(*p).parent_path();
    if (parent.empty()) return 1;
    return permissionCheck(parent.c_str(), p->c_str());
}

std::int32_t getCarbonDomainToDomainMask(std::int32_t domain) {
    switch (domain) {
        case -32766:
            return 8;
        case -32765:
            return 2;
        case -32764:
            return 4;
        case -32763:
            return 1;
        default:
            return 0;
    }
}

std::optional<std::string> TVFileUtilityCreateURLRelativeToApplication(const char* relative,
                                                                       bool isDirectory) {
    return withRelative("/usr/local/share/applications", relative, isDirectory);
}

std::optional<std::string> TVFileUtilityCreateURLRelativeToLibraryPrinters(std::int32_t, const char* relative,
                                                                           bool isDirectory) {
    fs::path ppd = fs::path(QSISettings::current().ppdFolder).lexically_normal();
    if (ppd.filename().empty()) ppd = ppd.parent_path();
    return withRelative(ppd.parent_path(), relative, isDirectory);
}

std::optional<std::string> TVFileUtilityCreateURLRelativeToLibraryPrintersPPDs(const char* relative,
                                                                               bool isDirectory) {
    return withRelative(QSISettings::current().ppdFolder, relative, isDirectory);
}

std::optional<std::string> TVFileUtilityCreateURLRelativeToLibraryPreferences(std::int32_t domain,
                                                                              const char* name,
                                                                              bool isDirectory) {
    std::string text = std::string("Preferences/") + (name ? name : "");
    if (name && text.size() + 1 > kPathLimit) return std::nullopt;
    auto folder = libraryFolder(getCarbonDomainToDomainMask(domain));
    if (!folder) return std::nullopt;
    if (!name) return urlOf(*folder, true);
    return urlOf(*folder / text, isDirectory);
}

std::optional<std::string> CopyCurrentLocale(TVURL bundle) {
    auto p = pathOf(bundle);
    if (!p) return std::nullopt;
    auto available = localizations(*p);
    if (available.empty()) return std::string("en");
    std::vector<std::string> preferred;
    for (const char* var : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        if (!v || !*v) continue;
        std::string list = v;
        for (std::size_t start = 0; start <= list.size();) {
            std::size_t colon = list.find(':', start);
            std::string one =
                list.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
            one = one.substr(0, one.find_first_of("_.@"));
            if (!one.empty()) preferred.push_back(one);
            if (colon == std::string::npos) break;
            start = colon + 1;
        }
    }
    for (const auto& lang : preferred)
        if (std::find(available.begin(), available.end(), lang) != available.end()) return lang;
    return std::nullopt;
}

std::optional<std::string> CreatePPDFileURLWithModelName(const char* model, TVURL folder,
                                                         const char* localization) {
    auto p = pathOf(folder);
    if (!model || !p) return std::nullopt;
    for (const auto& f : resources(*p, localization ? localization : "en"))
        if (f.filename().string().find(model) != std::string::npos) return urlOf(f, false);
    return std::nullopt;
}

std::optional<std::string> CreatePPDFileURLWithPPDName(const char* name, TVURL folder,
                                                       const char* localization) {
    auto p = pathOf(folder);
    if (!name || !p) return std::nullopt;
    std::string n = name;
    if (n.size() < 3 || n.compare(n.size() - 2, 2, "gz") != 0) return std::nullopt;
    std::string stem = n.substr(0, n.size() - 3);
    for (const auto& f : resources(*p, localization ? localization : "en"))
        if (f.stem().string() == stem) return urlOf(f, false);
    return std::nullopt;
}

std::optional<std::string> CreatePathToPPDFile(const char* model) {
    if (!model) return std::nullopt;
    std::string folder = ppdFolderUrl();
    auto current = CopyCurrentLocale(folder.c_str());
    auto found = CreatePPDFileURLWithModelName(model, folder.c_str(), current ? current->c_str() : "en");
    if (!found && current) found = CreatePPDFileURLWithModelName(model, folder.c_str(), "en");
    if (!found) return std::nullopt;
    auto path = pathOf(found->c_str());
    if (!path || path->size() + 1 > kPathLimit) return std::nullopt;
    return path;
}

namespace {

template <typename Lookup>
bool anyInstalled(const std::vector<std::optional<std::string>>& items, Lookup lookup) {
    std::string folder = ppdFolderUrl();
    auto current = CopyCurrentLocale(folder.c_str());
    for (const auto& item : items) {
        if (!item) continue;
        if (lookup(item->c_str(), folder.c_str(), "en")) return true;
        if (current && lookup(item->c_str(), folder.c_str(), current->c_str())) return true;
    }
    return false;
}

}  // namespace

bool isPrtDrvInstalledWithModelName(const std::vector<std::optional<std::string>>& models) {
    return anyInstalled(models, [](const char* m, TVURL f, const char* l) {
        return CreatePPDFileURLWithModelName(m, f, l).has_value();
    });
}

bool isPrtDrvInstalledWithPPDName(const std::vector<std::optional<std::string>>& names) {
    return anyInstalled(names, [](const char* n, TVURL f, const char* l) {
        return CreatePPDFileURLWithPPDName(n, f, l).has_value();
    });
}

std::optional<std::string> TVCFBundleUtilityCreateLocalizedString(const char* key) {
    if (!key) return std::nullopt;
    return std::string(key);
}
