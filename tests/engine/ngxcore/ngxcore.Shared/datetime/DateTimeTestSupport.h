#pragma once
// What the date/time tests share: the engine started with the shipped string
// table, and the independent oracle script answering many questions at once.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "../document/DocumentTestSupport.h"
#include "base/TextEncoding.h"
#include "document/Ngx.h"
#include "fonts/NxSystemFontsFC.h"
#include "fonts/objects/FontObj.h"
#include "fonts/objects/FontPanel.h"

namespace datetime_test {

class DateTimeTest : public document_test::EngineTest {
protected:
    // New objects take their fonts from the shared font panel: a Latin and a
    // Japanese face of the installed fonts.
    void SetUp() override {
        document_test::EngineTest::SetUp();
        ngxcore::InstallSystemFontSource();
        ngxcore::CFontPanel* fonts = ngxcore::CFontObj::GetFontPanel();
        fonts->m_fontSB.SetFaceName(u"DejaVu Sans");
        fonts->m_fontSB.elfLogFont.lfCharSet = 0;
        fonts->m_fontSB.SetPoint(240, 240);
        fonts->m_fontMB.SetFaceName(u"Noto Sans CJK JP");
        fonts->m_fontMB.elfLogFont.lfCharSet = 128;
        fonts->m_fontMB.SetPoint(240, 240);
        fonts->m_bSBFont = true;
    }
    void TearDown() override {
        ngxcore::Ngx::m_LangID = 1033;
        document_test::EngineTest::TearDown();
    }
};

// Runs oracle.py over the tab-separated question lines; one answer a line.
inline std::vector<std::string> AskOracle(const std::vector<std::string>& questions) {
    document_test::TempFolder dir;
    const std::string input = dir / "questions.txt";
    {
        std::ofstream out(input);
        for (const std::string& q : questions) out << q << "\n";
    }
    const std::string command =
        "/usr/bin/python3 '" + std::string(NUVEX_TEST_SOURCE_DIR) + "/oracle.py' < '" + input + "'";
    std::istringstream answers(document_test::Shell(command));
    std::vector<std::string> lines;
    for (std::string line; std::getline(answers, line);) lines.push_back(line);
    return lines;
}

inline std::string Utf8(const std::u16string& s) { return ngxcore::u16stringToString(s, 0); }

}  // namespace datetime_test
