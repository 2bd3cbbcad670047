#pragma once
// Switches LC_NUMERIC to a German locale, whose decimal separator is ",", for
// the life of the object, the way the editor's toolkit switches the process
// to the user's locale at start-up. The system image carries no compiled
// locales, so it is compiled with localedef into a private folder; when that
// cannot be done, Ready() is false and the test skips.
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include <stdlib.h>

namespace test_locale {

class CommaLocale {
public:
    CommaLocale() {
        char folder[] = "/tmp/nuvex-locale-XXXXXX";
        if (!mkdtemp(folder)) return;
        m_folder = folder;
        const std::string build =
            "localedef -i de_DE -f UTF-8 '" + m_folder + "/de_DE.UTF-8' >/dev/null 2>&1";
        if (std::system(build.c_str()) != 0) return;
        setenv("LOCPATH", m_folder.c_str(), 1);
        m_ready = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr &&
                  std::strcmp(std::localeconv()->decimal_point, ",") == 0;
    }
    ~CommaLocale() {
        std::setlocale(LC_NUMERIC, "C");
        unsetenv("LOCPATH");
        if (!m_folder.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(m_folder, ignored);
        }
    }
    CommaLocale(const CommaLocale&) = delete;
    CommaLocale& operator=(const CommaLocale&) = delete;

    bool Ready() const { return m_ready; }

private:
    std::string m_folder;
    bool m_ready = false;
};

}  // namespace test_locale
