// The control codes' notations and the conversions between engine data,
// typed text and what the user sees.
#include "Database/ControlCode.h"

#include <gtest/gtest.h>

namespace {

// The length is passed along with the data, so a zero in the list stays a character of the string
// instead of ending it: {'a', 0, 'b'} gives three units.
QString u(std::initializer_list<char32_t> cps) {
    std::u32string s(cps);
    return QString::fromUcs4(s.data(), static_cast<qsizetype>(s.size()));
}

}  // namespace

TEST(ControlCodeTest, EveryCodeRoundTripsThroughItsNotations) {
    // Stops the test on a wrong count, because the loop below tells the two lists apart by
    // position: indexes 0 to 32 are the control characters and 33 to 36 are FNC1 to FNC4.
    ASSERT_EQ(ControlCode::codeList().size(), 37u);
    ASSERT_EQ(ControlCode::codeListWithoutFnc().size(), 33u);
    QString dbLetters;
    for (size_t i = 0; i < ControlCode::codeList().size(); ++i) {
        const ControlCode c = ControlCode::codeList()[i];
        // A code's hash is its position in the list, so reordering the list changes the hashes.
        EXPECT_EQ(c.hashValue(), i);
        ASSERT_EQ(ControlCode::fromRawValue(c.rawValue()), c);
        EXPECT_EQ(c.codeString(), u({static_cast<char32_t>(c.rawValue())}));
        // Stops here on a wrong length, since both characters are read by index next.
        ASSERT_EQ(c.databaseString().size(), 2);
        EXPECT_EQ(c.databaseString()[0], u'\\');
        dbLetters += c.databaseString()[1];
        EXPECT_EQ(c.visibleString().size(), 1);
        for (bool linear : {true, false}) {
            // The FNC codes are left out in 2D because their visible sign does not lead back
            // there: a circled digit in 2D text is plain text, while the engine form would be a
            // token such as [FNC1].
            if (!linear && i >= ControlCode::codeListWithoutFnc().size()) continue;
            const QString engine = linear ? c.barcode1D() : c.barcode2D();
            // LF's visible symbol is what the user sees for a lone LF, so it
            // is not widened to CR LF on the way back.
            EXPECT_EQ(ControlCode::restoreControlCodeForCore(c.visibleString(), linear), engine) << c.name();
            EXPECT_EQ(ControlCode::visualizeBarcodeControlCode(engine, linear), c.visibleString()) << c.name();
        }
    }
    // Collected in list order, so this fixes which letter each code owns. Index 10 is A, index 32
    // (DEL) is W, and the FNC codes take the lower-case a to d. A duplicate or a swap would show
    // here.
    EXPECT_EQ(dbLetters, QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWabcd"));

    struct Row {
        ControlCode code;
        char32_t oneD, visible;
    };
    // In 1D a control character moves up by 0xB0, so SI (15) becomes 0xBF and US (31) becomes
    // 0xCF; DEL stays 0x7F. The visible sign is 0x2400 plus the value, except DEL at 0x2421 and
    // the FNC codes from 0x2460.
    for (const Row& r : {Row{ControlCode::NUL, 0xB0, 0x2400}, Row{ControlCode::SI, 0xBF, 0x240F},
                         Row{ControlCode::US, 0xCF, 0x241F}, Row{ControlCode::DEL, 0x7F, 0x2421},
                         Row{ControlCode::FNC1, 0xD1, 0x2460}, Row{ControlCode::FNC4, 0xD4, 0x2463}}) {
        EXPECT_EQ(r.code.barcode1D(), u({r.oneD})) << r.code.name();
        EXPECT_EQ(r.code.visibleString(), u({r.visible})) << r.code.name();
    }
    EXPECT_EQ(ControlCode(ControlCode::NUL).barcode2D(), QStringLiteral("[NUL]"));
    EXPECT_EQ(ControlCode(ControlCode::FNC3).barcode2D(), QStringLiteral("[FNC3]"));
    EXPECT_EQ(ControlCode(ControlCode::FNC2).codeString(), u({0xD2}));
    EXPECT_EQ(ControlCode(ControlCode::DEL).databaseString(), QStringLiteral("\\W"));

    // These values sit just outside each accepted range: 0 to 31, 127, and 209 to 212. The last
    // one is NUL's visible sign, which is not a raw value.
    for (int64_t none : {-1, 32, 126, 128, 208, 213, 0x2400}) EXPECT_FALSE(ControlCode::fromRawValue(none)) << none;
    EXPECT_EQ(ControlCode::fromRawValue(127), ControlCode(ControlCode::DEL));
    EXPECT_EQ(ControlCode::fromRawValue(212), ControlCode(ControlCode::FNC4));
}

TEST(ControlCodeTest, TextConversionsKeepLineBreaksAndTokens) {
    struct Row {
        QString engine;
        bool linear;
        QString visible;
        QString restored;  // the engine form the visible text goes back to
    };
    // CR LF folds into one plain LF for display and widens again on the way back, while a lone LF
    // in 2D shows as 0x240A and so stays lone. In 1D a raw LF passes through as a line break and
    // comes back as CR LF, so that row does not return to its own engine form. Tokens in brackets
    // are read in 2D only.
    const std::vector<Row> rows = {
        {u({'A', 0x0D, 0x0A, 'B'}), false, u({'A', 0x0A, 'B'}), u({'A', 0x0D, 0x0A, 'B'})},
        {u({'A', 0x0A}), false, u({'A', 0x240A}), u({'A', 0x0A})},
        {QStringLiteral("X[NUL]Y"), false, u({'X', 0x2400, 'Y'}), QStringLiteral("X[NUL]Y")},
        {QStringLiteral("[FNC1]A"), false, QStringLiteral("[FNC1]A"), QStringLiteral("[FNC1]A")},
        {u({0xB0, 0xBD, 0xD1}), true, u({0x2400, 0x240D, 0x2460}), u({0xB0, 0xBD, 0xD1})},
        {u({'A', 0x0A, 'B'}), true, u({'A', 0x0A, 'B'}), u({'A', 0x0D, 0x0A, 'B'})},
        {QStringLiteral("[NUL]"), true, QStringLiteral("[NUL]"), QStringLiteral("[NUL]")},
        {QString(), true, QString(), QString()},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(ControlCode::visualizeBarcodeControlCode(r.engine, r.linear), r.visible) << r.engine.toStdString();
        EXPECT_EQ(ControlCode::restoreControlCodeForCore(r.visible, r.linear), r.restored) << r.engine.toStdString();
    }
    // A NUL in the data shows as a line break; a circled digit is no code in 2D.
    EXPECT_EQ(ControlCode::visualizeBarcodeControlCode(u({'a', 0, 'b'}), false), u({'a', 0x0A, 'b'}));
    EXPECT_EQ(ControlCode::restoreControlCodeForCore(u({0x2460}), false), u({0x2460}));

    // Here CR LF is not folded: CR turns into its sign and LF stays a real line break, so the text
    // keeps its length.
    EXPECT_EQ(ControlCode::visualizeControlCodeWithoutLF(u({'a', 0x09, 'b', 0x0D, 0x0A}), false),
              u({'a', 0x2409, 'b', 0x240D, 0x0A}));
    EXPECT_EQ(ControlCode::visualizeControlCodeWithoutLF(u({0xD1}), true), u({0x2460}));
    // 0xD1 means FNC1 in 1D alone; in 2D data it is an ordinary letter and must stay as it is.
    EXPECT_EQ(ControlCode::visualizeControlCodeWithoutLF(u({0xD1}), false), u({0xD1}));
    // NUL gets its own sign here, unlike in visualizeBarcodeControlCode, where it shows as a line
    // break.
    EXPECT_EQ(ControlCode::visualizeControlCodeWithoutLF(u({0x7F, 0}), false), u({0x2421, 0x2400}));
}
