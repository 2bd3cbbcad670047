#pragma once
// API tests run on a started engine over the shipped printer descriptions.
#include "../bridge/BridgeTestSupport.h"
#include "../bridge/TableKindsLinked.h"
#include "../ngxcore/ngxcore.Shared/document/DocumentTestSupport.h"

#include "NCWNgx.h"
#include "NCWRasterImage.h"
#include "Object/NCWTable.h"
#include "Object/NCWText.h"

#include <memory>
#include <optional>
#include <string>

namespace api_test {

class ApiTest : public bridge_test::BridgeTest {
protected:
    void SetUp() override {
        BridgeTest::SetUp();
        Start();
    }
    static std::shared_ptr<NCWText> AddText(NCWNgx& doc, const std::string& text) {
        auto made = std::dynamic_pointer_cast<NCWText>(doc.sheet().objectManager().newObject(NCWObjectType::TEXT));
        if (!made) return nullptr;
        made->setText(text);
        doc.sheet().objectManager().add(made);
        return made;
    }
    // A new table of rows by columns on the label; none when none is made.
    static std::shared_ptr<NCWTable> AddTable(NCWNgx& doc, int64_t rows, int64_t columns) {
        bridge_test::LinkTableKinds();
        NCWObjectManager& manager = doc.sheet().objectManager();
        auto made = std::dynamic_pointer_cast<NCWTable>(manager.newObject(NCWObjectType::TABLE));
        if (!made) return nullptr;
        manager.add(made);
        made->setRowNumber(rows);
        made->setColumnNumber(columns);
        return made;
    }
    static bool Modified(NCWNgx& doc) { return doc.iNgx()->getNgx()->IsModified(); }
    // The print of a label once it is saved at path and opened again; none
    // when the save or the open fails.
    static std::optional<NCWRasterImage> PrintAfterReopen(NCWNgx& doc, const std::string& path) {
        if (doc.save(path) != NCWError::NoError) return std::nullopt;
        NCWNgx reopened;
        if (reopened.open(path) != NCWError::NoError) return std::nullopt;
        return reopened.getPrintingImage(0);
    }
    // The dots two print images of one size differ in.
    static int DotsDiffer(const NCWRasterImage& a, const NCWRasterImage& b) {
        int differ = 0;
        for (int y = 0; y < a.height && y < b.height; ++y)
            for (int x = 0; x < a.width && x < b.width; ++x) differ += a.pixel(x, y) != b.pixel(x, y);
        return differ;
    }
    // Two print images, both made, of one size and not a dot apart.
    static void ExpectSamePrint(const std::optional<NCWRasterImage>& a,
                                const std::optional<NCWRasterImage>& b) {
        ASSERT_TRUE(a && b);
        ASSERT_EQ(a->width, b->width);
        ASSERT_EQ(a->height, b->height);
        EXPECT_EQ(DotsDiffer(*a, *b), 0);
    }
};

}  // namespace api_test
