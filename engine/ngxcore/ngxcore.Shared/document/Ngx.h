#pragma once
// The label document's engine-wide settings: recorded once at engine start-up
// and read by every part of the engine that depends on language or naming.
#include <cstdint>
#include <string>

namespace ngxcore {

class Ngx {
public:
    static int32_t m_LangID;                // Windows language identifier; 0 until start-up
    static std::u16string m_ApplicationName;  // written into every saved document as its generator

    // (Re)creates the localised string table from the language folders of the
    // given engine data folder; false when no strings could be loaded.
    static bool InitStringResource(const std::string& folder);
};

}  // namespace ngxcore
