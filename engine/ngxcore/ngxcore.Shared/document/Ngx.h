#pragma once
// The label document's engine-wide settings: recorded once at engine start-up
// and read by every part of the engine that depends on language or naming.
#include <cstdint>
#include <mutex>
#include <string>

namespace ngxcore {

// The engine lock (not recursive): engine start-up and shut-down, document
// initialisation, drawing and canvas creation hold it, never nested.
extern std::mutex mtx;
// Set as the last step of a successful start-up, cleared by shut-down.
extern bool g_bInitNgx;

class Ngx {
public:
    static int32_t m_LangID;                  // Windows language identifier; 0 until start-up
    static std::u16string m_ApplicationName;  // written into every saved document as its generator
    static std::string m_strFontPath;         // the fonts bundle folder
    static std::string m_strExtFontPath;      // an extra font folder named by the application

    // (Re)creates the localised string table from the language folders of the
    // given engine data folder; false when no strings could be loaded.
    static bool InitStringResource(const std::string& folder);
};

}  // namespace ngxcore
