// The small shared values of the database side.
#include "Database/DatabaseHighlightColor.h"
#include "Database/DatabasePathExtention.h"
#include "Database/DatabaseSelectRecordType.h"

#include <gtest/gtest.h>

TEST(DatabaseTypesTest, RawValuesRoundTripAndRefuseOthers) {
    // The conversion returns an optional; 0 to 3 are all values of the type, so each one holds
    // something to read back.
    for (int raw = 0; raw < 4; ++raw) EXPECT_EQ(rawValue(*databaseSelectRecordType(raw)), raw);
    EXPECT_EQ(databaseSelectRecordType(2), DatabaseSelectRecordType::last);
    EXPECT_FALSE(databaseSelectRecordType(4));
    EXPECT_FALSE(databaseSelectRecordType(-1));
    EXPECT_EQ(databasePathExtention(QStringLiteral("txt")), DatabasePathExtention::TXT);
    EXPECT_EQ(rawValue(DatabasePathExtention::CSV), QStringLiteral("csv"));
    EXPECT_FALSE(databasePathExtention(QStringLiteral("CSV")));  // callers lower-case first
    EXPECT_FALSE(databasePathExtention(QStringLiteral("tsv")));
}

TEST(DatabaseTypesTest, HighlightColourIsExact) {
    const QColor& c = DatabaseHighlightColor();
    EXPECT_EQ(c.spec(), QColor::Rgb);
    // Compared without a tolerance: QColor keeps 16 bits a channel, and these fractions fall on
    // whole steps. 64/255 is 16448/65535, and 0.2 is 13107/65535.
    EXPECT_EQ(c.redF(), 64.0f / 255.0f);
    EXPECT_EQ(c.greenF(), 112.0f / 255.0f);
    EXPECT_EQ(c.blueF(), 245.0f / 255.0f);
    EXPECT_EQ(c.alphaF(), 0.2f);
    // Both calls give the same object, so a reference to it can be kept.
    EXPECT_EQ(&c, &DatabaseHighlightColor());
}
