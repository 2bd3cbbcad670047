// The appearance pop-up's entries and the indices that refer to them.
#include "LabelColor/ColorConversion.h"
#include "LabelColor/IniLoader.h"
#include "LabelColor/LabelAppearance.h"

#include <QComboBox>
#include <QStandardItemModel>

#include <gtest/gtest.h>

namespace {

using A = LabelAppearance;
using M = LabelAppearanceMenuManager;

// Checks how a list of tape appearances becomes a pop-up menu, and how menu indices lead back to
// appearances and colours. Entries are reduced to one letter, '-' for a separator, 'H' for a
// category header and 'A' for an appearance, so a whole menu can be compared as a string. The
// manager keeps the entries of the last list it was given, and its lookups answer from them, so a
// menu must be made before an index means anything. The other tests cover the small ink-on-paper
// picture and the functions that make single items.
char kindOf(const M::MenuEntry& e) {
    if (std::holds_alternative<M::Separator>(e)) return '-';
    if (std::holds_alternative<A::LabelAppearanceCategory>(e)) return 'H';
    return 'A';
}

std::string shape(const M& m) {
    std::string s;
    for (const M::MenuEntry& e : m.menuList()) s += kindOf(e);
    return s;
}

}  // namespace

// A header is added when the category differs from the one before, not once per category. Four
// appearances in three runs give 4 + 3 separators + 3 headers = 10 entries, and Laminate gets a
// second header at index 8.
TEST(LabelAppearanceMenuManagerTest, EveryRunOfACategoryStartsWithASeparatorAndAHeader) {
    // Laminate, Laminate, Matte, Laminate.
    const std::vector<A> list = {A::BlackOnWhite, A::RedOnWhite, A::BlackOnMatteSilver, A::BlackOnYellow};
    // The expected shape rests on these two belonging to different categories, so that is settled
    // first.
    ASSERT_FALSE(A(A::BlackOnMatteSilver).category() == A(A::BlackOnWhite).category());
    M m;
    const std::vector<ColorMenuItem> items = m.makeLabelAppearanceMenuItem(list);
    EXPECT_EQ(shape(m), "-HAA-HA-HA");
    ASSERT_EQ(items.size(), 10u);
    for (int header : {1, 5, 8}) EXPECT_EQ(items[size_t(header)].kind, ColorMenuItem::Header);
    EXPECT_EQ(items[1].title, A(A::BlackOnWhite).category().categoryTitle());
    const std::pair<int, A> at[] = {{2, A::BlackOnWhite}, {3, A::RedOnWhite}, {6, A::BlackOnMatteSilver},
                                    {9, A::BlackOnYellow}};
    for (const auto& [index, a] : at) {
        EXPECT_TRUE(m.getLabelAppearance(index) == a) << index;
        EXPECT_EQ(m.getMenuIndex(a), index);
        EXPECT_EQ(items[size_t(index)].title, a.displayName());
    }
    // These are the indices with no appearance: below the range, separators at 0 and 4, headers at
    // 1 and 5, and one past the end. They give no appearance, and black on white as the colours.
    for (int none : {-1, 0, 1, 4, 5, 10}) {
        EXPECT_FALSE(m.getLabelAppearance(none).has_value()) << none;
        const A::Colors c = m.getNCWColor(none);
        EXPECT_EQ(c.paperColor.kind(), NCWColor::WHITE);
        EXPECT_EQ(c.paperInk.kind(), NCWColor::BLACK);
    }
    const A::Colors red = A(A::RedOnWhite).getNCWColor();
    // This search goes by the RGB values of paper and ink, not by the appearance, and must arrive
    // at the same index 3.
    EXPECT_EQ(m.getLabelAppearanceMenuItemIndex(red.paperColor.rgbIntValue(), red.paperInk.rgbIntValue()), 3);
    EXPECT_FALSE(m.getLabelAppearanceMenuItemIndex({1, 2, 3}, {4, 5, 6}).has_value());

    // The pop-up gets one row per entry; headers cannot be chosen.
    QComboBox popUp;
    appendColorMenuItems(popUp, items);
    ASSERT_EQ(popUp.count(), 10);
    auto* model = qobject_cast<QStandardItemModel*>(popUp.model());
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(model->item(i)->isEnabled(), kindOf(m.menuList()[size_t(i)]) == 'A') << i;
}

TEST(LabelAppearanceMenuManagerTest, RepeatsAreJudgedAtTheirFirstPlaceAndANewListReplacesTheOld) {
    M m;
    EXPECT_TRUE(m.makeLabelAppearanceMenuItem({}).empty());
    EXPECT_TRUE(m.menuList().empty());
    m.makeLabelAppearanceMenuItem({A::BlackOnWhite, A::BlackOnWhite});
    // The second entry is looked up by value and found at place 0, where a run begins, so it gets
    // a separator and header of its own.
    EXPECT_EQ(shape(m), "-HA-HA");
    m.makeLabelAppearanceMenuItem({A::RedOnClear});
    EXPECT_EQ(shape(m), "-HA");
    EXPECT_FALSE(m.getMenuIndex(A::BlackOnWhite).has_value());
    // The index is counted in the new menu: separator 0, header 1, appearance 2.
    EXPECT_EQ(m.getMenuIndex(A::RedOnClear), 2);
}

TEST(LabelAppearanceMenuManagerTest, TheSwatchIsInkOnPaper) {
    const A a = A::WhiteOnBlue;
    const QImage swatch = M::displayImage(a).toImage();
    // The size must be right before the loops read pixels at fixed coordinates.
    ASSERT_EQ(swatch.size(), QSize(50, 20));
    const QColor paper = toQColor(a.getNCWColor().paperColor), ink = toQColor(a.getNCWColor().paperInk);
    EXPECT_EQ(swatch.pixelColor(0, 0), paper);
    EXPECT_EQ(swatch.pixelColor(49, 19), paper);
    // The bounds start at the opposite edges, so the first inked pixel sets both. Pixels blended
    // between ink and paper do not count.
    int inked = 0, left = 50, right = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 50; ++x)
            if (swatch.pixelColor(x, y) == ink) {
                ++inked;
                left = std::min(left, x);
                right = std::max(right, x);
            }
    // Needed for the centring check too: with no ink, left stays 50 and right 0, and |50 - 49| = 1
    // would pass as centred.
    EXPECT_GT(inked, 10);
    // Centred by its advance, so the glyphs' side bearings may tip it a little.
    EXPECT_LE(std::abs(left - (49 - right)), 8) << "the text is centred";
}

TEST(LabelAppearanceMenuManagerTest, HeaderAndAppearanceItemsAreMadeOneByOne) {
    const A appearance = A::allCases().front();
    const ColorMenuItem header = M::createCategoryMenuItem(appearance.category());
    EXPECT_EQ(header.kind, ColorMenuItem::Header);
    EXPECT_EQ(header.title, appearance.category().categoryTitle());
    const ColorMenuItem item = M::createLabelAppearanceMenuItem(appearance);
    EXPECT_EQ(item.kind, ColorMenuItem::Item);
    EXPECT_EQ(item.title, appearance.displayName());
    // QIcon has no comparison, so both pictures are compared as images at the item's size.
    EXPECT_EQ(item.icon.pixmap(M::nxColorMenuItemRect.size()).toImage(), M::displayImage(appearance).toImage());
    EXPECT_EQ(M::nxColorMenuItemRect, QRect(0, 0, 50, 20));
    M m;
    // The addresses are compared, which shows that the manager refers to the shared loader's table
    // and holds no copy.
    EXPECT_EQ(&m.labelColorList(), &IniLoader::shared().dataList);
}
