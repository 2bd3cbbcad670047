// The number field's validator and the Latin-only text field.
#include "Preferences/IntegerValueFormatter.h"
#include "Preferences/RomanTextField.h"

#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

TEST(IntegerValueFormatter, AcceptsOnlyNonNegativeWholeNumbersOfTheSigned64BitRange) {
    const struct {
        const char* text;
        bool accepted;
    } cases[] = {
        {"", true},
        {"0", true},
        {"+5", true},
        {"007", true},
        {"-0", true},
        {"9223372036854775807", true},
        {"00000000000000000000009223372036854775807", true},
        {"9223372036854775808", false},
        {"18446744073709551616", false},
        {"99999999999999999999", false},
        {"-1", false},
        {"-9223372036854775808", false},
        {"-", false},
        {"+", false},
        {"+-1", false},
        {"1.5", false},
        {"1,000", false},
        {" 1", false},
        {"1 ", false},
        {"12a", false},
        {"\xd9\xa3", false},  // an Arabic-Indic digit three
    };
    IntegerValueFormatter formatter;
    for (const auto& c : cases) {
        QString text = QString::fromUtf8(c.text);
        int pos = text.size();
        EXPECT_EQ(formatter.validate(text, pos), c.accepted ? QValidator::Acceptable : QValidator::Invalid)
            << '"' << c.text << '"';
        EXPECT_EQ(text, QString::fromUtf8(c.text)) << "never proposes another text";
    }
}

TEST(IntegerValueFormatter, RefusedKeystrokesNeverReachTheField) {
    QLineEdit edit;
    edit.setValidator(new IntegerValueFormatter(&edit));
    QTest::keyClicks(&edit, QStringLiteral("12"));
    QTest::keyClick(&edit, Qt::Key_A);
    EXPECT_EQ(edit.text(), "12");
    QTest::keyClicks(&edit, QStringLiteral("-."));
    EXPECT_EQ(edit.text(), "12");
    EXPECT_TRUE(edit.hasAcceptableInput());

    QTest::keyClick(&edit, Qt::Key_Backspace);
    QTest::keyClick(&edit, Qt::Key_Backspace);
    EXPECT_EQ(edit.text(), "");
    EXPECT_TRUE(edit.hasAcceptableInput());
}

TEST(RomanTextField, AsksForLatinInputOnly) {
    RomanTextField field;
    const Qt::InputMethodHints hints = field.inputMethodHints();
    EXPECT_TRUE(hints.testFlag(Qt::ImhLatinOnly));
    EXPECT_TRUE(hints.testFlag(Qt::ImhPreferLatin));
    EXPECT_EQ(field.inputMethodQuery(Qt::ImHints).toInt(), static_cast<int>(hints));
    QTest::keyClicks(&field, QStringLiteral("ab1"));
    EXPECT_EQ(field.text(), "ab1");
}
