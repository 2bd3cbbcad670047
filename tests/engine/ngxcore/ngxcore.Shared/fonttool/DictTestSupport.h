/*
 * Gives the tests a scratch folder, whole-file reads and writes, and shell commands whose output
 * comes back as a string. A failing command shows up as text in that string, so a test can compare
 * or search it in one go.
 */
#pragma once
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

// A private folder for one test's files, removed with them at the end.
struct TempFolder {
    std::string path;
    TempFolder() {
        char pattern[] = "/tmp/fonttooltestXXXXXX";
        // mkdtemp fills in the X's in place, so pattern must be a writable array; on failure path
        // stays empty and the destructor skips rm.
        path = mkdtemp(pattern) ? pattern : "";
    }
    ~TempFolder() {
        if (!path.empty()) std::system(("rm -rf '" + path + "'").c_str());
    }
    std::string operator/(const std::string& name) const { return path + "/" + name; }
};

inline std::vector<std::uint8_t> ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

inline void WriteAll(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
}

// Output of a command, or "exit N" appended when it fails.
inline std::string RunCommand(const std::string& command) {
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buf[4096];
        std::size_t n;
        while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
        const int rc = pclose(p);
        // rc is the raw wait status, so a command that exits with 1 adds "exit 256".
        if (rc != 0) out += "exit " + std::to_string(rc);
    }
    return out;
}

// A negative keep passes no second argument to the script.
inline std::string Dump(const std::string& file, int keep = -1) {
    return RunCommand("/usr/bin/python3 '" NUVEX_TEST_SOURCE_DIR "/qedict_dump.py' '" + file + "'" +
               (keep >= 0 ? " " + std::to_string(keep) : std::string()));
}
