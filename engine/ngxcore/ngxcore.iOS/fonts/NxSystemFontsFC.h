#pragma once
// The system's fonts as fontconfig lists them, with their tables read from
// the font files.
#include "fonts/NxSystemFont.h"

namespace ngxcore {

class NxSystemFontSourceFC : public NxSystemFontSource {
public:
    // languageTag picks localised style names where fontconfig has them ("ja").
    explicit NxSystemFontSourceFC(std::string languageTag = "en");
    std::vector<std::unique_ptr<NxSystemFont>> AvailableFonts() override;
    std::unique_ptr<NxSystemFont> FontWithFullName(const std::string& fullName) override;

private:
    std::string m_language;
};

// Makes the catalogue list the system's fonts through fontconfig.
void InstallSystemFontSource();

}  // namespace ngxcore
