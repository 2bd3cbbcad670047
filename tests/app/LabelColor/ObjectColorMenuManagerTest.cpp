// The colour rows of the media that print a few colours, checked against the
// shipped media-colour file as Python reads it.
#include "../AppTestSupport.h"
#include "LabelColor/ColorConversion.h"
#include "LabelColor/IniLoader.h"
#include "LabelColor/ObjectColorMenuManager.h"

#include <QComboBox>

#include <map>

#include <gtest/gtest.h>

namespace {

QStringList rowNames(const ObjectColorMenuManager& m) {
    QStringList out;
    for (MediaColor c : m.objectColorList()) out << c.logColorName();
    return out;
}

// id -> colour of the ink section, as an independent reader sees the file.
std::map<int, QColor> shippedInkColours() {
    // A missing file or a failed Python run gives an empty map, so a caller has to check for an id
    // before using at(), which throws for a missing key.
    std::map<int, QColor> out;
    const std::optional<QString> path = IniLoader::iniFilePath();
    if (!path) return out;
    const std::optional<QString> text = runPython(QStringLiteral(R"(
import sys
section = None
for line in open(sys.argv[1], encoding='utf-16').read().splitlines():
    line = line.strip()
    if line.startswith('['): section = line.strip('[]'); continue
    if section == 'Ink**30' and '=' in line:
        key, rest = line.split('=', 1)
        print(key, *rest.split(',')[:3])
)"),
                                                  {*path});
    for (const QString& line : text.value_or(QString()).split(u'\n', Qt::SkipEmptyParts)) {
        const QStringList f = line.split(u' ');
        // Four fields are an id and its red, green and blue: 5=10,20,30,x would arrive as 5 10 20
        // 30. Lines with another number of fields are passed over.
        if (f.size() == 4) out[f[0].toInt()] = QColor(f[1].toInt(), f[2].toInt(), f[3].toInt());
    }
    return out;
}

}  // namespace

TEST(ObjectColorMenuManagerTest, RowsFollowTheMediumOnceAssigned) {
    // The medium given to the constructor does not fill the rows; that takes setTargetMedia().
    // Until then the list is empty and a colour asked for by row is black.
    ObjectColorMenuManager fresh(NCWMedia::HV_62mm);
    EXPECT_TRUE(fresh.makeObjectColorListItem().empty());
    EXPECT_EQ(fresh.getCGColor(0), QColor(Qt::black));

    const QStringList redBlack{"Black", "Red", "White"}, blackWhite{"Black", "White"};
    const std::pair<NCWMedia, QStringList> cases[] = {
        {NCWMedia::HV_62mm, redBlack},    {NCWMedia::HV_62mm_x2, redBlack}, {NCWMedia::HV_62mm_x3, redBlack},
        {NCWMedia::HV_62mm_x4, redBlack}, {NCWMedia::HV_29mm, blackWhite},  {NCWMedia::HV_102mm_x2, blackWhite},
        {NCWMedia::NX_12mm, {}},          {NCWMedia::XU_12mm, {}},
    };
    // One manager goes through all the media, so the rows of the medium before must be replaced,
    // down to none for NX_12mm after the two of HV_102mm_x2.
    ObjectColorMenuManager m;
    for (const auto& [media, expected] : cases) {
        m.setTargetMedia(media);
        EXPECT_EQ(rowNames(m), expected) << media.mediaName(false);
        // Assigning the same medium again must not append to the rows: three stay three and do not
        // become six.
        m.setTargetMedia(media);
        EXPECT_EQ(rowNames(m), expected) << "assigned twice";
    }
}

TEST(ObjectColorMenuManagerTest, RowsAndColoursConvertThroughTheInkSection) {
    const std::map<int, QColor> ink = shippedInkColours();
    ASSERT_TRUE(ink.count(8) && ink.count(4) && ink.count(1));
    ObjectColorMenuManager m;
    m.setTargetMedia(NCWMedia::HV_62mm);
    const std::vector<ColorMenuItem> items = m.makeObjectColorListItem();
    ASSERT_EQ(items.size(), 3u);
    // Ids of the ink section in row order, for Black, Red and White.
    const int ids[] = {8, 4, 1};
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(items[size_t(row)].title, m.objectColorList()[size_t(row)].displayName());
        const QImage swatch = items[size_t(row)].icon.pixmap(colorMenuSwatchSize).toImage();
        EXPECT_EQ(swatch.size(), QSize(50, 20));
        // Opposite corners of the 50 by 20 swatch are read, so the fill has to reach the edges
        // with no frame or margin.
        EXPECT_EQ(swatch.pixelColor(0, 0), ink.at(ids[row])) << row;
        EXPECT_EQ(swatch.pixelColor(49, 19), ink.at(ids[row])) << row;
        EXPECT_EQ(m.getCGColor(row), ink.at(ids[row]));
        // The way back: the row's colour, packed into hex and made an NCWColor, must find the same
        // row again.
        EXPECT_EQ(m.getObjectColorMenuItemIndex(NCWColor::init(
                      NCWColor::convertRGBIntToHex(ink.at(ids[row]).red(), ink.at(ids[row]).green(),
                                                   ink.at(ids[row]).blue()))),
                  row);
    }
    // Rows run from 0 to 2 here; one below and one past the end give black.
    EXPECT_EQ(m.getCGColor(-1), QColor(Qt::black));
    EXPECT_EQ(m.getCGColor(3), QColor(Qt::black));
    EXPECT_FALSE(m.getObjectColorMenuItemIndex(NCWColor::init(0x123456)).has_value());

    // Red is no row where only black and white print.
    m.setTargetMedia(NCWMedia::HV_29mm);
    EXPECT_FALSE(m.getObjectColorMenuItemIndex(NCWColor::named(NCWColor::RED)).has_value());
    // White was row 2 with Red in the list and moves up to row 1 without it, so a row index holds
    // for the current medium and not for the next.
    EXPECT_EQ(m.getObjectColorMenuItemIndex(NCWColor::named(NCWColor::WHITE)), 1);

    QComboBox popUp;
    appendColorMenuItems(popUp, m.makeObjectColorListItem());
    EXPECT_EQ(popUp.count(), 2);
    EXPECT_EQ(popUp.iconSize(), QSize(50, 20));
}

TEST(ObjectColorMenuManagerTest, AnyColourListMakesItemsAndTheTableIsTheSharedOne) {
    ObjectColorMenuManager m;
    // No medium is set, and the items follow the order of the list passed in: Red comes before
    // Black here.
    const std::vector<ColorMenuItem> items = m.makeColorListItem({MediaColor::RED, MediaColor::BLACK});
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].title, MediaColor(MediaColor::RED).displayName());
    EXPECT_EQ(items[1].title, MediaColor(MediaColor::BLACK).displayName());
    EXPECT_EQ(ObjectColorMenuManager::objectColorMenuItemRect, QRect(0, 0, 50, 20));
    EXPECT_EQ(items[0].icon.pixmap(ObjectColorMenuManager::objectColorMenuItemRect.size()).toImage().pixelColor(25, 10),
              toQColor(m.getNCWColor(MediaColor::RED)));
    // Compares addresses: the manager must hand out the loader's own list, not an equal copy.
    EXPECT_EQ(&m.labelColorList(), &IniLoader::shared().dataList);
}
