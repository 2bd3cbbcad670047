#include "agent/QSMCapability.h"

#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>

namespace qsm {

namespace fs = std::filesystem;

std::string Capability::databasePath() {
    fs::path folder;
    if (const char* dir = std::getenv("NUVEX_SDK_RESOURCE_DIR"); dir && *dir) {
        folder = dir;
    } else {
        // The binary that holds the SDK: libVandrel, or a program that links it in.
        Dl_info info{};
        if (!dladdr(reinterpret_cast<void*>(&Capability::databasePath), &info) || !info.dli_fname) return {};
        fs::path binary(info.dli_fname);
        if (!binary.is_absolute()) binary = "/proc/self/exe";
        std::error_code ec;
        binary = fs::canonical(binary, ec);
        if (ec) return {};
        folder = binary.parent_path() / "resources" / "vandrel";
    }
    std::error_code ec;
    const fs::path file = folder / "CapabilityDataBase.yml";
    return fs::is_regular_file(file, ec) ? file.string() : std::string();
}

std::shared_ptr<Capability::Database> Capability::getDatabase() {
    static std::once_flag once;
    static std::shared_ptr<Database> database;
    std::call_once(once, [] { database = std::make_shared<Database>(databasePath()); });
    return database;
}

}  // namespace qsm
