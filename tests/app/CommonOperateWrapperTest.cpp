/*
 * Checks CommonOperateWrapper's unit conversion, number parsing, list helpers and text measuring.
 * Parsing is tested twice: against a table of fixed answers, and against plainInteger and
 * plainReal, a slow second reading of the same rules that is compared with the wrapper over
 * thousands of generated texts. Conversion and parsing depend on the label unit held in
 * AppPreferences, so these tests set it before calling the wrapper. A change to the parsing rules
 * has to be made in the plain readers and in the table as well.
 */
#include "AppTestSupport.h"
#include "CommonOperateWrapper.h"

#include <QLocale>

#include <cmath>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace {

// Sets the display unit and the user's locale for one scope.
struct UnitAndLocale {
    // QLocale() copies the current default, so it has to be captured before setDefault replaces
    // it; the destructor then restores that copy.
    UnitAndLocale(LabelDisplayUnit unit, const char* locale = "C") : saved(QLocale()) {
        AppPreferences::Label::setLabelUnit(unit);
        QLocale::setDefault(QLocale(QString::fromLatin1(locale)));
    }
    ~UnitAndLocale() { QLocale::setDefault(saved); }
    QLocale saved;
};

// Typed numbers read the plain way, one code point at a time: drop the
// spaces, split at every character that is neither a decimal digit of any
// script nor one of `extra`, and take the first part when it is all there is
// or the other characters of the text name the display unit.
std::optional<std::u32string> plainNumberPart(const QString& text, std::u32string_view extra,
                                              LabelDisplayUnit unit) {
    // UTF-32 makes a digit outside the first plane one element; in UTF-16 it would be two
    // surrogates, neither of them a digit.
    const std::u32string all = text.toStdU32String();
    auto accepted = [&](char32_t c) {
        return QChar::category(c) == QChar::Number_DecimalDigit || extra.find(c) != extra.npos;
    };
    std::vector<std::u32string> parts(1);
    std::u32string others;
    for (char32_t c : all) {
        // Spaces are recorded here before the next line skips them, so they still separate the
        // unit's letters: in \"1m m\" the others are \"m m\", which does not contain mm, and the
        // text is refused.
        if (!accepted(c)) others += c;
        if (c == U' ') continue;
        if (accepted(c))
            parts.back() += c;
        else
            parts.emplace_back();
    }
    const bool named = others.find(unit == LabelDisplayUnit::inch ? U"\"" : U"mm") != std::u32string::npos;
    // \"12mm\" splits into 12 and two empty parts, and passes in millimeters because the others
    // spell mm; in inches it fails. \"mm12\" names the unit but has an empty first part, so it is
    // refused too. A text with no separators needs no unit.
    if ((parts.size() != 1 && !named) || parts.front().empty()) return std::nullopt;
    return parts.front();
}

std::optional<int64_t> plainInteger(const QString& text, LabelDisplayUnit unit) {
    std::optional<std::u32string> part = plainNumberPart(text, U"-", unit);
    if (!part) return std::nullopt;
    std::string ascii;
    for (size_t i = 0; i < part->size(); ++i) {
        const char32_t c = (*part)[i];
        // plainNumberPart lets through digits of any script and a minus anywhere; this narrows
        // them to ASCII digits and a leading minus, so \"1-2\" gives no value.
        if (!((c >= U'0' && c <= U'9') || (c == U'-' && i == 0))) return std::nullopt;
        ascii += char(c);
    }
    if (ascii.empty() || ascii == "-") return std::nullopt;
    // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would
    // otherwise reject a good number.
    errno = 0;
    char* end = nullptr;
    const long long n = std::strtoll(ascii.c_str(), &end, 10);
    if (errno == ERANGE) return std::nullopt;
    return n;
}

std::optional<double> plainReal(const QString& text, LabelDisplayUnit unit) {
    std::optional<std::u32string> part = plainNumberPart(text, U".,-", unit);
    if (!part) return std::nullopt;
    std::string ascii;
    int digits = 0, points = 0;
    for (size_t i = 0; i < part->size(); ++i) {
        // A comma becomes a point before points are counted, so \"12,5\" reads as 12.5 and a text
        // mixing one comma and one point is refused as having two.
        const char32_t c = (*part)[i] == U',' ? U'.' : (*part)[i];
        if (c >= U'0' && c <= U'9')
            ++digits;
        else if (!((c == U'.' && ++points == 1) || (c == U'-' && i == 0)))
            return std::nullopt;
        ascii += char(c);
    }
    // Catches texts made only of signs and points, such as \"-\" or \".\", which strtod would turn
    // into 0.
    if (digits == 0) return std::nullopt;
    return std::strtod(ascii.c_str(), nullptr);
}

}  // namespace

using COW = CommonOperateWrapper;

TEST_F(PrefsTest, LengthsRoundAndConvertInTheDisplayUnit) {
    // Halves round away from zero here, unlike in displayValue below: 1.25 to one place gives 1.3,
    // while 0.25 is displayed as 0.2.
    EXPECT_EQ(COW::roundWithUnit(2.5, 0), 3);
    EXPECT_EQ(COW::roundWithUnit(-2.5, 0), -3);
    EXPECT_DOUBLE_EQ(COW::roundWithUnit(1.25, 1), 1.3);
    // 720 units make an inch, so 360 are 12.7 mm, rounded to 13. The rectangle on the next line
    // keeps its fractions but loses its origin.
    EXPECT_EQ(COW::mmValue(360), 13);
    EXPECT_EQ(COW::rucentRectToMM(QRectF(100, 100, 720, 1440)), QRectF(0, 0, 25.4, 50.8));
    EXPECT_DOUBLE_EQ(COW::changeUnitInchToMM(2), 50.8);
    {
        UnitAndLocale mm(LabelDisplayUnit::millimeter);
        // One inch is 25.4 mm, and the millimeter reading is rounded to a whole number. pixelValue
        // goes the other way, from the display unit to 720 units per inch.
        EXPECT_EQ(COW::currentUnitValue(720), 25);
        EXPECT_DOUBLE_EQ(COW::pixelValue(25.4), 720);
        EXPECT_EQ(COW::displayValue(62), "62mm");
        // The C formatter's rounding of the exact binary value: a tie goes to even.
        EXPECT_EQ(COW::displayValue(62.5), "62mm");
        EXPECT_EQ(COW::displayValue(63.5), "64mm");
    }
    {
        UnitAndLocale inch(LabelDisplayUnit::inch);
        EXPECT_DOUBLE_EQ(COW::currentUnitValue(720), 1.0);
        EXPECT_DOUBLE_EQ(COW::pixelValue(1.5), 1080);
        EXPECT_EQ(COW::displayValue(2.54), "2.5\"");
        EXPECT_EQ(COW::displayValue(12), "12.0\"");
        EXPECT_EQ(COW::displayValue(0.25), "0.2\"");
        EXPECT_EQ(COW::displayValue(-1.0), "-1.0\"");
    }
    UnitAndLocale german(LabelDisplayUnit::inch, "de_DE");
    EXPECT_EQ(COW::displayValue(2.54), "2,5\"");
}

TEST_F(PrefsTest, TypedNumbersFollowTheDisplayUnit) {
    struct Case {
        const char* text;
        LabelDisplayUnit unit;
        std::optional<int64_t> integer;
        std::optional<double> real;
    };
    const auto mm = LabelDisplayUnit::millimeter, in = LabelDisplayUnit::inch;
    // The integer column treats point and comma as separators. \"12.5mm\" therefore yields 12,
    // because the unit is named, while \"12,5\" without a unit yields no integer at all.
    const Case cases[] = {
        {" 1 2 ", mm, 12, 12},
        {"12mm", mm, 12, 12},
        {"12mm", in, std::nullopt, std::nullopt},
        {"12\"", in, 12, 12},
        {"12 mm", mm, 12, 12},
        {"12MM", mm, std::nullopt, std::nullopt},
        {"mm12", mm, std::nullopt, std::nullopt},
        {"1-2", mm, std::nullopt, std::nullopt},
        {"-", mm, std::nullopt, std::nullopt},
        {"-7", mm, -7, -7},
        {"", mm, std::nullopt, std::nullopt},
        {"12.5mm", mm, 12, 12.5},
        {"12,5", mm, std::nullopt, 12.5},
        {"1.2.3", mm, std::nullopt, std::nullopt},
        {"-.5", mm, std::nullopt, -0.5},
        {"\u0661\u0662", mm, std::nullopt, std::nullopt},  // digits, but not ASCII ones
        {"99999999999999999999", mm, std::nullopt, 1e20},
        // A digit beyond the first plane is one accepted character, not two
        // separators: the number is not cut short before it.
        {"5\U0001D7CEmm", mm, std::nullopt, std::nullopt},
        {"1\U0001D7CE,5mm", mm, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        // The extract functions take no unit argument, so the preference must be set before each
        // case.
        AppPreferences::Label::setLabelUnit(c.unit);
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(COW::extractInt(text), c.integer) << c.text;
        EXPECT_EQ(COW::extractDouble(text), c.real) << c.text;
    }
}

// Short texts drawn from the characters that matter: ASCII and other digits
// (one beyond the first plane), signs, separators, the unit texts, white
// space and a combining mark; and numbers at each end of the 64-bit range.
TEST_F(PrefsTest, TypedNumbersAgreeWithAPlainReadingOverGeneratedTexts) {
    const QStringList pieces =
        QString::fromUtf8("0|5|9|00|-|.|,| |\t|+|e|m|M|mm|m m|\"|x|\u0661|\U0001D7CE|\u0301").split(u'|');
    // The fixed seed, with plain remainders instead of a library distribution, draws the same
    // texts on each run.
    std::mt19937_64 rng(142);
    for (LabelDisplayUnit unit : {LabelDisplayUnit::millimeter, LabelDisplayUnit::inch}) {
        AppPreferences::Label::setLabelUnit(unit);
        for (int k = 0; k < 3000; ++k) {
            QString text;
            // The first 20 texts straddle INT64_MAX: k = 10 is the last value that fits and k = 11
            // overflows. The sum is unsigned because a signed one would overflow as well. The next
            // 20 do the same below zero, where k = 31 is exactly INT64_MIN. The rest join 0 to 8
            // pieces, so empty texts occur too.
            if (k < 20)
                text = QString::number(uint64_t(INT64_MAX) - 10 + k) + (k % 2 ? "mm" : "\"");
            else if (k < 40)
                text = "-" + QString::number(uint64_t(INT64_MAX) - 10 + (k - 20));
            else
                for (int n = int(rng() % 9); n > 0; --n) text += pieces[rng() % pieces.size()];
            EXPECT_EQ(COW::extractInt(text), plainInteger(text, unit)) << text.toStdString();
            EXPECT_EQ(COW::extractDouble(text), plainReal(text, unit)) << text.toStdString();
        }
    }
}

TEST(CommonOperateWrapper, MixedValuesAndDigitCounts) {
    EXPECT_FALSE(COW::containMultiValue(std::vector<int>{}, std::equal_to<int>()));
    EXPECT_FALSE(COW::containMultiValue(std::vector<int>{4}, std::equal_to<int>()));
    int calls = 0;
    EXPECT_TRUE(COW::containMultiValue(std::vector<int>{1, 1, 2, 3, 4}, [&](int a, int b) {
        ++calls;
        return a == b;
    }));
    EXPECT_EQ(calls, 3);  // no call after the first difference

    using Opt = std::optional<int>;
    // An empty result covers three cases: no items, only unset items, and items that disagree,
    // where an unset item beside a set one counts as disagreement.
    EXPECT_EQ(COW::extractUniqValue(std::vector<Opt>{}), std::nullopt);
    EXPECT_EQ(COW::extractUniqValue(std::vector<Opt>{std::nullopt, std::nullopt}), std::nullopt);
    EXPECT_EQ(COW::extractUniqValue(std::vector<Opt>{3, 3}), 3);
    EXPECT_EQ(COW::extractUniqValue(std::vector<Opt>{3, std::nullopt}), std::nullopt);

    // The result is the smallest listed count not below the value: 7 gives 8. Past the largest, 13
    // falls back to 12, and an empty list returns the value itself.
    const std::vector<int64_t> counts{6, 8, 12};
    const std::pair<int64_t, int64_t> digits[] = {{7, 8}, {12, 12}, {13, 12}, {1, 6}};
    for (auto [value, expected] : digits) EXPECT_EQ(COW::ceilDigits(counts, value), expected) << value;
    EXPECT_EQ(COW::ceilDigits({}, 5), 5);
}

TEST(CommonOperateWrapper, TextInTheSystemFont) {
    const QSizeF one = COW::stringSize(QStringLiteral("Label"), 12, LabelDirection::horizontally);
    const QSizeF two = COW::stringSize(QStringLiteral("Label\nLabel"), 12, LabelDirection::vertically);
    EXPECT_GT(one.width(), 0);
    // Font metrics vary between machines, so sizes are compared with each other, and the factor
    // 1.5 leaves slack below the nominal doubling.
    EXPECT_GT(two.height(), one.height() * 1.5);
    EXPECT_GT(COW::stringSize(QStringLiteral("Label"), 24, LabelDirection::horizontally).width(),
              one.width() * 1.5);

    const AttributedString vertical =
        COW::attributeString(QStringLiteral("A"), 9, LabelDirection::horizontally, QColor(Qt::red));
    EXPECT_EQ(vertical.verticalGlyphForm, true);
    EXPECT_EQ(vertical.font.pointSizeF(), 9);
    EXPECT_EQ(vertical.color, QColor(Qt::red));
    EXPECT_EQ(
        COW::attributeString(QStringLiteral("A"), 9, LabelDirection::vertically, Qt::red).verticalGlyphForm,
        false);
    // The overload without a direction leaves the glyph form unset, which is distinct from false.
    EXPECT_EQ(COW::attributeString(QStringLiteral("A"), 9, QColor(Qt::blue)).verticalGlyphForm, std::nullopt);

    EXPECT_GT(COW::scaledDpi(), 0);
    EXPECT_GT(COW::screenScale(), 0);
    EXPECT_NEAR(COW::changeUnitMM(25.4), COW::scaledDpi(), 1e-9);
}
