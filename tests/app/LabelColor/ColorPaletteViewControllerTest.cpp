// The palette's cells against Python's colorsys, and what a click on a cell does.
#include "../AppTestSupport.h"
#include "LabelColor/ColorPaletteViewController.h"
#include "Resources/NuvexResources.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

// Checks the palette's 49 cells and the two results a click can have. The first test walks the
// cells by index and compares their colours with a table that Python computes independently, then
// looks at the last cell, which carries an icon instead of a colour. The second clicks on real
// widgets, with this recorder as the delegate: a colour cell must report its colour and leave the
// palette open, while cell 48 must count a launch and close it. The recorder keeps picks in order,
// so a repeated choice shows up as a second entry.
struct Recorder : ColorPaletteViewControllerDelegate {
    std::vector<QColor> picked;
    int launched = 0;
    void colorPaletteViewControllerDidSelect(ColorPaletteViewController*, const QColor& c) override {
        picked.push_back(c);
    }
    void colorPaletteViewControllerDidLaunchColorPanel(ColorPaletteViewController*) override { ++launched; }
};

}  // namespace

// Index n maps to column n % 7 and row n / 7. Cell 21 is column 0, row 3, thus hue 0 at full
// saturation and value: red. Cell 41 is column 6, row 5, where the grey ramp reaches 1 - 0.2 * 5 =
// 0: black.
TEST(ColorPaletteViewControllerTest, CellsAreTheHsvTable) {
    const std::optional<QString> out = runPython(QStringLiteral(R"(
import colorsys
hue = [0, 60, 120, 180, 240, 300]
sat = [25, 50, 75, 100, 100, 100, 100]
val = [100, 100, 100, 100, 75, 50, 25]
for n in range(48):
    x, y = n % 7, n // 7
    rgb = (max(0, 1 - 0.2 * y),) * 3 if x == 6 else colorsys.hsv_to_rgb(hue[x] / 360, sat[y] / 100, val[y] / 100)
    print(*rgb)
)"));
    ASSERT_TRUE(out);
    const QStringList lines = out->split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 48);
    ColorPaletteViewController palette;
    EXPECT_EQ(ColorPaletteViewController::numberOfItems(), 49);
    for (int n = 0; n < 48; ++n) {
        const QStringList c = lines[n].split(u' ');
        const QColor cell = palette.item(n)->backgroundColor().value();
        // One step of an 8-bit channel is allowed, since the table is computed in floating point
        // and a colour may be rounded.
        EXPECT_NEAR(cell.redF(), c[0].toDouble(), 1 / 255.0) << n;
        EXPECT_NEAR(cell.greenF(), c[1].toDouble(), 1 / 255.0) << n;
        EXPECT_NEAR(cell.blueF(), c[2].toDouble(), 1 / 255.0) << n;
        EXPECT_TRUE(palette.item(n)->colorPaletteImageView()->pixmap().isNull()) << n;
    }
    EXPECT_EQ(palette.item(6)->backgroundColor(), QColor(Qt::white));
    EXPECT_EQ(palette.item(21)->backgroundColor(), QColor(Qt::red));
    EXPECT_EQ(palette.item(41)->backgroundColor(), QColor(Qt::black));
    EXPECT_EQ(palette.item(48)->backgroundColor(), QColor(Qt::transparent));
    // Two null images compare equal, so the icon must be known to exist before it is compared with
    // the resource.
    ASSERT_FALSE(palette.item(48)->colorPaletteImageView()->pixmap().isNull());
    EXPECT_EQ(palette.item(48)->colorPaletteImageView()->pixmap().toImage(),
              nuvexImage(QStringLiteral("TVColorPickerIcon"), QSize(20, 20)).toImage());
}

TEST(ColorPaletteViewControllerTest, AColourCellReportsAndStaysOpenTheLastCellLaunchesAndCloses) {
    QWidget anchor;
    anchor.resize(40, 20);
    anchor.show();
    Recorder recorder;
    auto* palette = new ColorPaletteViewController(&anchor);
    palette->setDelegate(&recorder);
    palette->popUp(&anchor);
    ASSERT_TRUE(palette->isVisible());
    keepScreenshot(palette->grab().toImage(), QStringLiteral("ColorPalette"));

    QTest::mouseClick(palette->item(42), Qt::LeftButton);
    ASSERT_EQ(recorder.picked.size(), 1u);
    EXPECT_EQ(recorder.picked[0], palette->item(42)->backgroundColor());
    // Cell 42 is column 0, row 6: red at a value of 25 per cent.
    EXPECT_NEAR(recorder.picked[0].redF(), 0.25, 1 / 255.0);
    EXPECT_EQ(recorder.launched, 0);
    EXPECT_TRUE(palette->isVisible());
    // The same cell can be chosen again.
    QTest::mouseClick(palette->item(42), Qt::LeftButton);
    EXPECT_EQ(recorder.picked.size(), 2u);

    QTest::mouseClick(palette->item(48), Qt::LeftButton);
    EXPECT_EQ(recorder.launched, 1);
    EXPECT_EQ(recorder.picked.size(), 2u);
    // The palette is read after it has closed, so closing must hide it and not delete it.
    EXPECT_FALSE(palette->isVisible());

    // Without a delegate the last cell still closes the palette.
    ColorPaletteViewController lone(&anchor);
    lone.popUp(&anchor);
    // Calling the selection directly takes the same decision without a mouse: 3 is a colour cell
    // and 48 the last one.
    lone.didSelectItem(3);
    EXPECT_TRUE(lone.isVisible());
    lone.didSelectItem(48);
    EXPECT_FALSE(lone.isVisible());
}
