// The tape appearances, the media-colour table and the shipped "nxemct" ini.
#include "LabelColor/IniLoader.h"
#include "LabelColor/LabelAppearance.h"

#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Covers the path from the colour ini to the tape appearances: lines are parsed into entries of
// section, code and colour, an appearance finds its paper and ink through its two codes, and a
// pair of colours leads back to an appearance. The first two tests use the shared loader and the
// installed ini, while the last one writes small files to test the grammar line by line. This
// helper writes such a file as little-endian UTF-16 with a byte order mark. It checks with EXPECT
// because a fatal ASSERT cannot be used in a function that returns a value.
QString writeUtf16(const QString& path, const QString& text) {
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    QStringEncoder enc(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom);
    f.write(enc.encode(text));
    return path;
}

}  // namespace

TEST(LabelAppearanceTest, EveryAppearanceRoundTripsThroughTheShippedColours) {
    const IniLoader& ini = IniLoader::shared();
    // The lookups below need the table, so without it the test stops here with a clear message.
    ASSERT_TRUE(ini.dataList.has_value()) << "the build installs the nxemct ini beside the program";
    const std::vector<LabelAppearance> all = LabelAppearance::allCases();
    ASSERT_EQ(all.size(), 45u);
    for (LabelAppearance a : all) {
        // Every paper and ink code resolves in its section.
        ASSERT_NE(ini.find(ini.iniPaperSectionName, a.paperColorID()), nullptr) << a.rawValue().toStdString();
        ASSERT_NE(ini.find(ini.iniInkSectionName, a.paperInkID()), nullptr) << a.rawValue().toStdString();
        const LabelAppearance::Colors colors = a.getNCWColor();
        // The way back uses nothing but the two RGB values, so appearances with equal colours
        // cannot be told apart.
        const std::optional<LabelAppearance> back =
            LabelAppearance::getLabelAppearance(colors.paperColor.rgbIntValue(), colors.paperInk.rgbIntValue());
        // The value is dereferenced below, so a failed lookup has to end the test here.
        ASSERT_TRUE(back.has_value()) << a.rawValue().toStdString();
        // Two appearances share one pair of colours: the first one wins.
        const LabelAppearance expected = a == LabelAppearance::RibbonBlackOnWhite ? LabelAppearance::BlackOnWhite : a;
        EXPECT_TRUE(*back == expected) << a.rawValue().toStdString() << " came back as " << back->rawValue().toStdString();
        EXPECT_TRUE(LabelAppearance::init(a.rawValue()) == a);
        EXPECT_EQ(a.hashValue(), static_cast<size_t>(a.value()));
    }
    EXPECT_FALSE(LabelAppearance::init(QStringLiteral("blackOnWhite")).has_value());
    // Pure black, red and white stay the named engine colours.
    EXPECT_EQ(LabelAppearance(LabelAppearance::BlackOnWhite).getNCWColor().paperColor.kind(), NCWColor::WHITE);
    // The kind is checked, not just the RGB value: an ini entry of 0, 0, 0 has to become the
    // engine's own BLACK.
    EXPECT_EQ(LabelAppearance(LabelAppearance::BlackOnWhite).getNCWColor().paperInk.kind(), NCWColor::BLACK);
    EXPECT_EQ(LabelAppearance(LabelAppearance::RedOnWhite).getNCWColor().paperInk.kind(), NCWColor::RED);
}

TEST(LabelAppearanceTest, CodesNamesCategoriesAndOfferLists) {
    using A = LabelAppearance;
    // The first number is the paper code and the second the ink code. With paper 97, ink 8 gives
    // the black appearance and ink 10 the gold ribbon.
    EXPECT_TRUE(A::getAppearanceFrom(1, 8) == A::BlackOnWhite);
    // A pair of zeros yields black on white, the same as 1 and 8.
    EXPECT_TRUE(A::getAppearanceFrom(0, 0) == A::BlackOnWhite);
    EXPECT_TRUE(A::getAppearanceFrom(97, 8) == A::BlackOnPastelPink);
    EXPECT_TRUE(A::getAppearanceFrom(97, 10) == A::RibbonGoldOnLightPink);
    EXPECT_TRUE(A(A::BlackOnMatteSilver).category() == A::LabelAppearanceCategory::Matte);
    // The name puts the paper before the ink, the reverse of the enumerator's order.
    EXPECT_EQ(A(A::BlackOnMatteClear).displayName(), QStringLiteral("Clear(Matte)/Black"));
    EXPECT_EQ(A(A::BlackOnWhite).displayName(), QStringLiteral("White/Black"));
    EXPECT_EQ(A(A::BlackOnMatteSilver).displayName(), QStringLiteral("Matte Silver/Black"));
    EXPECT_EQ(A(A::WhiteOnRed).logColorName(), QStringLiteral("WhiteOnRedWhite"));
    const A::LabelAppearanceCategory pastel = A::LabelAppearanceCategory::Pastel;
    EXPECT_EQ(pastel.categoryTitle(), QStringLiteral("Laminate (Pastel)"));
    EXPECT_EQ(pastel.categoryType(), QStringLiteral("Normal"));
    EXPECT_EQ(A::LabelAppearanceCategory(A::LabelAppearanceCategory::Ribbon).categoryType(), QStringLiteral("Normal"));

    // The number of appearances offered for a medium; the HV and XU media listed here offer none.
    const std::vector<std::pair<NCWMedia, size_t>> counts = {
        {NCWMedia::NX_3_5mm, 1}, {NCWMedia::NX_HS_11_7mm, 1}, {NCWMedia::NX_6mm, 6}, {NCWMedia::NX_9mm, 11},
        {NCWMedia::NX_18mm, 42}, {NCWMedia::NX_12mm, 44},     {NCWMedia::NX_36mm_x3, 44}, {NCWMedia::HV_62mm, 0},
        {NCWMedia::XU_50mm, 0},  {NCWMedia::NX_FL_21mm_45mm, 1}};
    for (const auto& [media, n] : counts) EXPECT_EQ(A::list(media).size(), n) << media.mediaName(false);
    const std::vector<A> all = A::list(NCWMedia::NX_12mm);
    // The order matters as well as the count, since the list starts with the clear tapes.
    EXPECT_TRUE(all[0] == A::BlackOnClear && all[1] == A::RedOnClear && all[2] == A::BlueOnClear);
    EXPECT_TRUE(A::list(NCWMedia::NX_FL_21mm_45mm)[0] == A::BlackOnWhite);
    EXPECT_TRUE(A::list(NCWMedia::NX_HS_5_8mm)[0] == A::BlackOnTubeWhite);
    // This is the appearance the 12 mm list leaves out: it has 44 entries against 45 appearances
    // in all. The HS medium above offers it first.
    EXPECT_EQ(std::count(all.begin(), all.end(), A(A::BlackOnTubeWhite)), 0);
}

TEST(IniLoaderTest, ReadsTheLinesItsGrammarNamesAndSkipsTheRest) {
    QTemporaryDir dir;
    // Six entries survive: 5 in the unnamed section, 8 and 234 under Ink, then 8, 9 and 7 under
    // Paper. The line with two numbers, the one with two entries, the entry behind a section name
    // and the non-ASCII digit add nothing.
    const QString file = writeUtf16(dir.filePath(QStringLiteral("t.ini")),
                                    QStringLiteral("5=5,5,5\r\n"  // before any section: section ""
                                                   "[Ink**30]\r\n"
                                                   "8 = 0, 0, 0 ; black\r\n"  // trailing text allowed
                                                   "8=0,0\r\n"                // too few numbers
                                                   "1234=1,2,3\r\n"  // the last three digits are the code
                                                   "1=1,1,1 2=2,2,2\r\n"        // two entries: ignored
                                                   "[ Paper**30 ] 9=9,9,9\r\n"  // a section line wins
                                                   "8=1,1,1\r\n"                // duplicates are kept
                                                   "\u0668=1,2,3\r\n"  // a digit that is no ASCII digit
                                                   "9=9,9,9\u00857=7,7,7\r\n"));  // NEL ends a line too
    const IniLoader::DataList list = IniLoader::parseIniFile(file);
    // The size is asserted because the checks below index up to 5.
    ASSERT_EQ(list.size(), 6u);
    EXPECT_EQ(list[0].section, QString());
    EXPECT_EQ(list[1].section, QStringLiteral("Ink**30"));
    EXPECT_EQ(list[1].mediaID, 8);
    EXPECT_EQ(list[1].color, (IniColorEntry::RGB{0, 0, 0}));
    // 1234 keeps its last three digits, 234.
    EXPECT_EQ(list[2].mediaID, 234);
    EXPECT_EQ(list[2].color, (IniColorEntry::RGB{1, 2, 3}));
    // Spaces inside the brackets belong to the section name and are not trimmed.
    EXPECT_EQ(list[3].section, QStringLiteral(" Paper**30 "));
    EXPECT_EQ(list[3].color, (IniColorEntry::RGB{1, 1, 1}));
    // Entries 4 and 5 come from one written line, split at the NEL character.
    EXPECT_EQ(list[4].mediaID, 9);
    EXPECT_EQ(list[5].mediaID, 7);

    // A missing file gives no table; an unreadable one an empty table.
    EXPECT_FALSE(IniLoader(std::nullopt).dataList.has_value());
    QFile odd(dir.filePath(QStringLiteral("odd.ini")));
    ASSERT_TRUE(odd.open(QIODevice::WriteOnly));
    // A byte order mark followed by a single byte, which is half a UTF-16 unit. The length is
    // passed explicitly because the data holds a zero byte, where a plain string would end.
    odd.write("\xff\xfe\x00", 3);
    odd.close();
    EXPECT_TRUE(IniLoader(odd.fileName()).dataList->empty());
    // A path to a file that does not exist still gives a table, though an empty one; passing no
    // path at all is what leaves the table absent.
    EXPECT_TRUE(IniLoader(dir.filePath(QStringLiteral("none.ini"))).dataList->empty());
}
