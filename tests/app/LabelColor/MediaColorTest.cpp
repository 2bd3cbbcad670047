// Media colour ids and their three name tables.
#include "LabelColor/MediaColor.h"

#include <QCoreApplication>
#include <QTranslator>

#include <set>

#include <gtest/gtest.h>

// Ids with no case come back empty instead of falling to a default: 255 is a case and 256, one
// past it, is not.
TEST(MediaColorTest, IdsWithoutACaseGiveNone) {
    for (int id : {0, 15, 31, 99, 256, -1}) EXPECT_FALSE(MediaColor::init(id).has_value()) << id;
    EXPECT_TRUE(MediaColor::init(255) == MediaColor::INCOMPATIBLE);
    EXPECT_TRUE(MediaColor::init(97) == MediaColor::PINK);
    ASSERT_EQ(MediaColor::allCases().size(), 39u);
    // Round trip of the 39 cases: a raw value that init() did not know, or mapped to a different
    // case, would show here.
    for (MediaColor c : MediaColor::allCases()) EXPECT_TRUE(MediaColor::init(c.rawValue()) == c);
}

TEST(MediaColorTest, DisplayLogAndShopNamesAreSeparateTables) {
    struct Row {
        MediaColor::Case color;
        const char *display, *log, *shop;
    };
    // PINK shows why one name cannot stand for another: its display and shop names are Pink but it
    // is logged as FabricPink, while PREMIUM_GOLD displays as Gold and is PremiumGold in the other
    // two.
    const Row rows[] = {
        {MediaColor::OTHERS, "White", "Other", ""},
        {MediaColor::INCOMPATIBLE, "White", "Unsupport", ""},
        {MediaColor::SATIN_GOLD, "Satin Gold", "SatinGold", "SatinGold"},
        {MediaColor::SATIN_NAVY_BLUE, "Navy Blue", "NavyBlue", "NavyBlue"},
        {MediaColor::PREMIUM_GOLD, "Gold", "PremiumGold", "PremiumGold"},
        {MediaColor::PINK, "Pink", "FabricPink", "Pink"},
        {MediaColor::BLUE_WHITE, "Blue", "BlueWhite", "Blue"},
        {MediaColor::CLEANING_WHITE, "White", "Cleaning", "White"},
        {MediaColor::PASTEL_PURPLE, "Pastel Purple", "PastelPurple", "PastelPurple"},
    };
    for (const Row& r : rows) {
        const MediaColor c(r.color);
        EXPECT_EQ(c.displayName(), QString::fromLatin1(r.display)) << r.log;
        EXPECT_EQ(c.logColorName(), QString::fromLatin1(r.log));
        EXPECT_EQ(c.buyLabelMediaColor(), QString::fromLatin1(r.shop)) << r.log;
    }
    std::set<QString> display, log;
    for (MediaColor c : MediaColor::allCases()) {
        display.insert(c.displayName());
        log.insert(c.logColorName());
    }
    // The 39 cases share 21 display names and 37 log names, so neither name can be turned back
    // into a colour.
    EXPECT_EQ(display.size(), 21u);
    EXPECT_EQ(log.size(), 37u);
}

namespace {
class OneWordTranslator : public QTranslator {
public:
    // No catalogue file is loaded, and a QTranslator without one calls itself empty.
    bool isEmpty() const override { return false; }
    // A null string means no translation here, so Qt goes on to the source text.
    QString translate(const char*, const char* source, const char*, int) const override {
        return qstrcmp(source, "Light Gray") == 0 ? QStringLiteral("Hellgrau") : QString();
    }
};
}  // namespace

TEST(MediaColorTest, OnlyTheDisplayNameIsTranslated) {
    OneWordTranslator translator;
    QCoreApplication::installTranslator(&translator);
    EXPECT_EQ(MediaColor(MediaColor::LIGHT_GRAY).displayName(), QStringLiteral("Hellgrau"));
    EXPECT_EQ(MediaColor(MediaColor::LIGHT_GRAY).logColorName(), QStringLiteral("LightGray"));
    // Removed before the last check, which shows that the name is looked up again and not kept
    // from the earlier call.
    QCoreApplication::removeTranslator(&translator);
    EXPECT_EQ(MediaColor(MediaColor::LIGHT_GRAY).displayName(), QStringLiteral("Light Gray"));
}
