// Every printer the shipped registry lists becomes a working printer object.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "PrinterTestSupport.h"
#include "base/TextEncoding.h"
#include "printer/device/CNXPrinter.h"
#include "printer/device/Prnlist.h"

namespace ngxcore {
namespace {

// Runs the shipped printer descriptions through the same path as the fixtures: enumerate the
// registry, create a printer per entry through the shared list, then check its model data,
// resolution and starting sheet. For a model with a continuous paper it also steps through the
// offered resolutions and pushes the length past both limits. SetUp points the registry at the
// shipped folder in place of the fixture one, and the inherited TearDown switches it back.
class ShippedPrintersTest : public PrinterFixtureTest {
protected:
    void SetUp() override {
        const std::string nxd = printer_test::ShippedBundleDir();
        ASSERT_FALSE(nxd.empty());
        printer_test::UsePrinterFolder(nxd);
    }
};

TEST_F(ShippedPrintersTest, EveryRegisteredPrinterCreatesWithPapersAndASheet) {
    // A null buffer asks only for the count, which sizes the vector for the second call. The check
    // for a positive count comes before the cast to size_t.
    const int count = EnumPrinterInfo(2, nullptr);
    ASSERT_GT(count, 0);
    std::vector<_PRINTER_INFO> printers(static_cast<size_t>(count));
    ASSERT_EQ(EnumPrinterInfo(2, printers.data()), count);

    for (const _PRINTER_INFO& info : printers) {
        SCOPED_TRACE(u16stringToString(info.strPrinterName, 0));
        CNXPrinter* printer = GetPrinterList()->CreateNxPrinter(info.strPrinterName.c_str(), 0, true);
        ASSERT_NE(printer, nullptr);
        // Creation by an unmatched name falls back to the first registered printer, so a non-null
        // result alone would prove little.
        EXPECT_EQ(printer->getPrinterName(), info.strPrinterName);
        EXPECT_EQ(printer->getOriginalPrinterName(), info.strDriverName);
        const _NUVEX_INFO* model = printer->GetNuvexInfoPtr();
        ASSERT_NE(model, nullptr);
        EXPECT_FALSE(model->vecTapeList.empty());
        // A model whose description was not found still creates, but with id 0.
        EXPECT_NE(model->dwModelID & 0xFFFF, 0u);

        const tagSIZE res = printer->GetCurRes();
        EXPECT_GT(res.cx, 0);
        EXPECT_TRUE(std::any_of(printer->m_ResList.begin(), printer->m_ResList.end(),
                                [&](const tagSIZE& r) { return r.cx == res.cx && r.cy == res.cy; }));

        _SHEETINFO sheet;
        ASSERT_TRUE(printer->GetSheetMetrics(&sheet));
        EXPECT_NE(printer->GetTapeListByPaperID(sheet.wPaperID)->nPaperID, 0);
        // Widened to signed 64 bits so that margins larger than the sheet give a negative number
        // instead of wrapping to a huge positive one.
        EXPECT_GT(int64_t(sheet.dwWidth) - sheet.rcMargin.left - sheet.rcMargin.right, 0);
        EXPECT_GT(int64_t(sheet.dwLength) - sheet.rcMargin.top - sheet.rcMargin.bottom, 0);
        EXPECT_GE(sheet.dwSplit, 1u);

        // At every resolution the model offers, a continuous paper's length
        // limits stay the same in millimetres.
        const auto continuous = std::find_if(model->vecTapeList.begin(), model->vecTapeList.end(),
                                             [](const _TAPELIST& t) { return !(t.dwFlags & 0x118); });
        if (continuous == model->vecTapeList.end()) continue;
        const uint16_t paper = uint16_t(continuous->nPaperID);
        const short minPmm = printer->m_pInfo->getPaperMinLength(short(paper));
        const short maxPmm = printer->m_pInfo->getPaperMaxLength(short(paper));
        // A copy, so the loop does not depend on the printer's own list while SetCurRes is
        // changing the printer.
        const std::vector<tagSIZE> resolutions = printer->m_ResList;
        for (tagSIZE r : resolutions) {
            SCOPED_TRACE(std::to_string(r.cx) + "x" + std::to_string(r.cy));
            ASSERT_TRUE(printer->SetCurRes(r));
            // 1 and 1000000 dots lie far outside the limits, so validation has to clamp them to
            // the minimum and the maximum.
            for (const auto& [length, pmm] : {std::pair{1u, minPmm}, std::pair{1000000u, maxPmm}}) {
                // Zero or less means the paper sets no limit at that end, so there is nothing to
                // compare.
                if (pmm <= 0) continue;
                _SHEETINFO request = sheet;
                request.wPaperID = paper;
                request.dwLength = length;
                ASSERT_TRUE(printer->validateSheetInfo(request));
                // The tolerance of 1 covers rounding to whole dots and back.
                EXPECT_NEAR(printer->DotsToPmmYRes(request.dwLength), pmm, 1);
            }
        }
        // The printer stays in the shared list, so it is put back to the resolution it had.
        tagSIZE original = res;
        ASSERT_TRUE(printer->SetCurRes(original));
    }
}

}  // namespace
}  // namespace ngxcore
