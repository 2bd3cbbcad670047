#pragma once
// Every document test starts the engine afresh with the shipped data bundles
// and a known printer state, and stops it again afterwards.
#include "PrinterTestState.h"
#include "document/LayoutPage.h"
#include "document/Ngx.h"
#include "document/NgxCore.h"
#include "printer/sheet/LaySheet.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace document_test {

// The fixture printers of the sheet tests: "Tape One" (360 dpi tape with
// automatic length), "Label One" (203 dpi die-cut labels), "ZK One".
inline std::string FixturePrinters() {
    return std::string(NUVEX_FIXTURES_DIR) + "/printer/sheet";
}

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        ngxcore::UninitializeNgxCore();
        ASSERT_TRUE(ngxcore::InitializeNgxCore(1033, u"Nuvex Test", u"", u""));
        printer_test::UsePrinterFolder(FixturePrinters());
        ngxcore::CLayoutSheet::m_bAutoInit = true;
    }
    void TearDown() override {
        ngxcore::UninitializeNgxCore();
        ngxcore::GetPrinterList()->ResetForTesting();
    }

    static std::unique_ptr<ngxcore::Ngx> NewDocument(const char16_t* printer = u"Tape One") {
        std::unique_ptr<ngxcore::INgx> doc = ngxcore::CreateNgx(printer, 0);
        return std::unique_ptr<ngxcore::Ngx>(dynamic_cast<ngxcore::Ngx*>(doc.release()));
    }
};

// The output of a shell command, its errors included.
inline std::string Shell(const std::string& command) {
    std::string out;
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen((command + " 2>&1").c_str(), "r"), pclose);
    if (!pipe) return "popen failed";
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe.get())) > 0) out.append(buffer, n);
    return out;
}

// Checks a package with Python's zipfile and unpacks it into folder: "None\n"
// when every member reads back.
inline std::string Unpack(const std::string& package, const std::string& folder) {
    return Shell("/usr/bin/python3 -c \"import sys, zipfile; z = zipfile.ZipFile(sys.argv[1]); "
                 "print(z.testzip()); z.extractall(sys.argv[2])\" '" +
                 package + "' '" + folder + "'");
}

// What xmllint's XPath query answers over a file, without the final line feed.
inline std::string XPath(const std::string& file, const std::string& expression) {
    std::string out = Shell("xmllint --xpath \"" + expression + "\" '" + file + "'");
    if (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
}

// A private folder that goes with the test.
struct TempFolder {
    std::filesystem::path path;
    TempFolder() {
        char tmpl[] = "/tmp/nuvex-document-XXXXXX";
        path = mkdtemp(tmpl);
    }
    ~TempFolder() { std::filesystem::remove_all(path); }
    std::string operator/(const char* name) const { return (path / name).string(); }
};

}  // namespace document_test
