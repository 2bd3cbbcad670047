// The barcode panel's rows per protocol, the rows a cell's barcode may
// change, and the ranges of its numeric fields.
#include "BarcodeTestSupport.h"

#include "Barcode/ButtonState.h"
#include "Barcode/CoreBcdProtocol+SideBarProperty.h"

using bcd_test::BarcodeTest;
using P = CoreBcdProtocol;
using S = EditBarcodeSidebarProperty;
using namespace BarcodeSidebar;

// Pins the exact rows offered for each listed protocol, so an extra row fails as surely as a
// missing one. The bare 4711 expects the same rows as CODE39, and the last entry expects no rows
// at all.
TEST(SidebarProperty, RowsPerProtocol) {
    const std::vector<std::pair<std::vector<int64_t>, EditBarcodeSidebarPropertySet>> table = {
        {{P::CODE39, P::CODABAR, 4711}, {S::width, S::ratio, S::showCharacters, S::addMargins}},
        {{P::ITF25}, {S::width, S::ratio, S::showCharacters, S::addBearerBars, S::addMargins}},
        {{P::UPCA, P::UPCE, P::EAN13, P::EAN8, P::ISBN2, P::ISBN5},
         {S::width, S::equalizeLength, S::showCharacters, S::addMargins}},
        {{P::CODE128, P::EAN128, P::LASERBARCODE}, {S::width, S::showCharacters, S::addMargins}},
        {{P::POSTNET}, {S::addMargins}},
        {{P::RSS, P::GS1COMPOSITE}, {S::width, S::horizontalSymbols, S::showCharacters, S::addMargins}},
        {{P::PDF417}, {S::width, S::eccLevelPDF, S::colsAndRows}},
        {{P::QRCODE}, {S::cellSize, S::qrCodeVersion}},
        {{P::DATAMATRIX}, {S::cellSize, S::macros}},
        {{P::IMB, P::NEWPOST, P::MAXICODE, P::AZTECCODE}, {}},
    };
    for (const auto& [protocols, rows] : table)
        for (int64_t p : protocols) EXPECT_EQ(editableSidebarProperty(p), rows) << p;

    // On a label every property is editable; in a table cell only width and cellSize are locked.
    for (S s : S::values()) {
        EXPECT_TRUE(s.isEnabled(TargetObjectMode::LabelObject));
        EXPECT_EQ(s.isEnabled(TargetObjectMode::CellObject), !(s == S::width || s == S::cellSize)) << s.rawValue();
    }
    // GS1COMPOSITE gets the horizontalSymbols row in the table above, yet its range is the empty
    // {0, 0}: a row being offered doesn't mean that its number can vary.
    EXPECT_EQ(rangeOfHorizontalSymbols(P::RSS), (Range{2, 20}));
    EXPECT_EQ(rangeOfHorizontalSymbols(P::GS1COMPOSITE), (Range{0, 0}));
    EXPECT_EQ(qrCodeVersionRange(NCWQRCodeModel::Model1), (Range{1, 14}));
    EXPECT_EQ(qrCodeVersionRange(NCWQRCodeModel::Model2), (Range{1, 40}));
    EXPECT_EQ(qrCodeVersionRange(NCWQRCodeModel::MicroQRCode), (Range{1, 4}));
    // A protocol other than PDF417 still gets an answer here, Auto.
    EXPECT_TRUE(defaultPDF417EccLevel(P::CODE39) == NCWPDF417ECCLevel::Auto);
}

class Pdf417Ranges : public BarcodeTest {};

TEST_F(Pdf417Ranges, FollowTheOtherDimensionWhileSizedByHand) {
    struct Case {
        NCWPDF417Model model;
        bool autoRow, autoColumn;
        int64_t rows, columns;
        Range columnRange, rowRange;
    };
    // The limits fit a budget of 928 codewords: 928 / 40 rows leaves 23 columns, and 928 / 11
    // columns leaves 84 rows. Turning on either auto flag releases both dimensions to their full
    // 30 and 90, although the stored 40 and 11 are still set.
    const Case cases[] = {
        {NCWPDF417Model::Standard, false, false, 40, 11, {1, 23}, {3, 84}},
        {NCWPDF417Model::Standard, true, false, 40, 11, {1, 30}, {3, 90}},
        {NCWPDF417Model::Standard, false, true, 40, 11, {1, 30}, {3, 90}},
        // Few rows or columns leave room for more codewords than a symbol
        // can lay out: the other dimension stops at its own limit.
        {NCWPDF417Model::Standard, false, false, 3, 11, {1, 30}, {3, 84}},
        {NCWPDF417Model::Standard, false, false, 40, 1, {1, 23}, {3, 90}},
        // Micro has its own columns; its rows follow the common rules.
        {NCWPDF417Model::Micro, false, false, 40, 4, {1, 4}, {3, 90}},
    };
    for (const Case& c : cases) {
        auto b = make(P::PDF417);
        auto& pdf = *b->PDF417();
        pdf.setModel(c.model);
        pdf.setAutoRow(c.autoRow);
        pdf.setAutoColumn(c.autoColumn);
        pdf.setRow(c.rows);
        pdf.setColumn(c.columns);
        EXPECT_EQ(pdf417ColumnRange(pdf), c.columnRange) << c.rows << " rows, " << c.columns << " columns";
        EXPECT_EQ(pdf417RowRange(pdf), c.rowRange) << c.rows << " rows, " << c.columns << " columns";
    }
}

// QCheckBox::isChecked() is also true for a partially checked box, so a helper that relied on it
// alone would report the third state as on.
TEST(ButtonState, MixedIsNeitherOnNorOff) {
    QCheckBox box;
    box.setTristate(true);
    const std::tuple<Qt::CheckState, bool, bool, bool> states[] = {
        {Qt::Checked, true, false, false}, {Qt::Unchecked, false, true, false}, {Qt::PartiallyChecked, false, false, true}};
    for (const auto& [state, on, off, mixed] : states) {
        box.setCheckState(state);
        EXPECT_EQ(isOn(box), on);
        EXPECT_EQ(isOff(box), off);
        EXPECT_EQ(isMixed(box), mixed);
    }
}
