/*
 * Checks the page shown while nothing is selected, and the string table that supplies its English
 * wording. The page has two text fields, and whether they are visible depends on the target mode
 * and on whether the label of the page's own document has objects. The page tests go through
 * present(), which hands over mode and document and then forces a fresh show. The table tests
 * install LocalizableTable as a Qt translator and compare its keys with the literals in the
 * editor's sources. The last test feeds small files to the parser directly and needs no document.
 */
#include "SidebarTestSupport.h"

#include "LabelObjectSettings/TVUnselectedViewController.h"

#include "Resources/LocalizableTable.h"
#include "Resources/NuvexResources.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QRegularExpression>
#include <QTemporaryFile>

namespace {

class Placeholder : public DocumentTest {
protected:
    // The page as the sidebar shows it: bound, then brought on screen.
    static void present(TVUnselectedViewController& page, NGXDocument* doc, TargetObjectMode mode) {
        // The view is loaded first, and both the mode and the document are in place before the
        // page is shown. hide() precedes show() because Qt ignores show() on a visible widget, so
        // a page presented a second time would otherwise get no new show event.
        page.loadViewIfNeeded();
        page.setTargetObjectMode(mode);
        page.setRepresentedObject(QVariant::fromValue(doc));
        page.hide();
        page.show();
        drainEvents();
    }
};

TEST_F(Placeholder, SaysNothingIsSelectedAndThatAnEmptyLabelHasNoObject) {
    TVUnselectedViewController page;
    present(page, document, TargetObjectMode::LabelObject);
    EXPECT_EQ(page.unselectedTextField->text(), QStringLiteral("Not Selected"));
    EXPECT_TRUE(page.unselectedTextField->isVisible());
    // No translator is installed here, so the field shows the lookup key itself. The English table
    // turns the same key into "The label has no objects", as a later test checks.
    EXPECT_EQ(page.addObjectTextField->text(), QStringLiteral("None Object"));
    EXPECT_TRUE(page.addObjectTextField->isVisible());
    keepScreenshot(page.grab().toImage(), QStringLiteral("placeholder-empty-label"));

    // The label now has an object, and the empty selection keeps the "Not Selected" case alive.
    // The same page is presented again, so this also covers a field that has to disappear after
    // having been visible.
    text();
    document->setSelectedObjects({});
    present(page, document, TargetObjectMode::LabelObject);
    EXPECT_TRUE(page.unselectedTextField->isVisible());
    EXPECT_FALSE(page.addObjectTextField->isVisible());
}

TEST_F(Placeholder, StaysBlankInsideATableCell) {
    TVUnselectedViewController page;
    // The label is as empty as in the first test, where both fields show, so the cell mode alone
    // accounts for the blank page.
    present(page, document, TargetObjectMode::CellObject);
    EXPECT_FALSE(page.unselectedTextField->isVisible());
    EXPECT_FALSE(page.addObjectTextField->isVisible());
}

TEST_F(Placeholder, EachWindowSpeaksOfItsOwnLabel) {
    NGXDocument* other = DocumentController::shared().newDocument();
    ASSERT_TRUE(other);
    text();  // only the first label has an object
    TVUnselectedViewController mine, theirs;
    present(mine, document, TargetObjectMode::LabelObject);
    present(theirs, other, TargetObjectMode::LabelObject);
    // Both pages are up at once with opposite answers, which a page asking some shared or current
    // document could not give.
    EXPECT_FALSE(mine.addObjectTextField->isVisible());
    EXPECT_TRUE(theirs.addObjectTextField->isVisible());
    DocumentController::shared().removeDocument(*other);
}

}  // namespace

// With the editor's English table installed the page reads as English; every
// key of the table is one the code looks up, so no entry goes unused.
TEST_F(Placeholder, TheEnglishTableRewordsItsKeysAndOnlyKeysTheCodeUses) {
    initNuvexResources();
    LocalizableTable table;
    ASSERT_TRUE(table.loadTable(QStringLiteral(":/strings/Localizable.en.strings")));
    // loadTable() also succeeds on a file without a single readable entry, so the size is checked
    // separately.
    ASSERT_GT(table.size(), 5);
    QCoreApplication::installTranslator(&table);
    {
        // The page is built after the translator is installed and is gone before it is removed, so
        // its texts are looked up with the table in place.
        TVUnselectedViewController page;
        present(page, document, TargetObjectMode::LabelObject);
        EXPECT_EQ(page.unselectedTextField->text(), QStringLiteral("Not Selected"));
        EXPECT_EQ(page.addObjectTextField->text(), QStringLiteral("The label has no objects"));
    }
    // Lookup goes by the exact key, misspelling included, and the table supplies the correct
    // spelling. A key without an entry comes back unchanged, and so does this one once the
    // translator is removed.
    EXPECT_EQ(QCoreApplication::translate("Localizable", "Charcter Spacing"), QStringLiteral("Character Spacing"));
    EXPECT_EQ(QCoreApplication::translate("NGXDocument", "No such key"), QStringLiteral("No such key"));
    QCoreApplication::removeTranslator(&table);
    EXPECT_EQ(QCoreApplication::translate("Localizable", "Charcter Spacing"), QStringLiteral("Charcter Spacing"));

    // Each key stands in the editor's sources as a string literal.
    QString sources;
    QDirIterator it(QStringLiteral(NUVEX_FIXTURES_DIR "/../../app"), {QStringLiteral("*.cpp")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        if (f.open(QIODevice::ReadOnly)) sources += QString::fromUtf8(f.readAll());
    }
    // QDirIterator yields nothing for a wrong path, without an error. Stopping here keeps that
    // from showing up as a failure for each key.
    ASSERT_FALSE(sources.isEmpty());
    QFile file(QStringLiteral(":/strings/Localizable.en.strings"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    // With the multiline option ^ matches at each line start, so a line beginning "Charcter
    // Spacing" = gives the key Charcter Spacing. Text further along a line, such as the
    // translation, is not taken for a key.
    static const QRegularExpression key(QStringLiteral(R"re(^"([^"]+)"\s*=)re"), QRegularExpression::MultilineOption);
    for (auto m = key.globalMatch(text); m.hasNext();) {
        QString k = m.next().captured(1);
        // The code writes the one full-width letter as its escape.
        const QString escaped = QString(k).replace(QChar(0xFF53), QStringLiteral("\\uFF53"));
        // The quotes belong to the search, so a key has to be a whole literal: "None Object" in
        // the sources would not vouch for a key None.
        EXPECT_TRUE(sources.contains(u'"' + k + u'"') || sources.contains(u'"' + escaped + u'"')) << k.toStdString();
    }
}

// The table format as a translator writes it, and as a slip leaves it: a
// damaged entry costs itself alone and the next entry still reads.
TEST(LocalizableTableFormat, ReadsEntriesWithTheirEscapesAroundCommentsAndDamage) {
    struct Case {
        const char* name;
        QByteArray text;
        QHash<QString, QString> entries;
    };
    // In the raw literals \n and \t are two characters each, which the parser has to decode. In
    // the ordinary literals they are real line breaks and tabs. An unknown escape loses its
    // backslash, so \x reads as x, and an unclosed comment hides nothing: the entry after its
    // opener still counts, which makes two.
    const std::vector<Case> cases = {
        {"plain", R"("a" = "b";)", {{"a", "b"}}},
        {"escapes", R"("q\"uote" = "line\nnext\ttab\\end \x";)", {{"q\"uote", "line\nnext\ttab\\end x"}}},
        {"spacing", "\"k\"\n =\t\"v\"\r\n;", {{"k", "v"}}},
        {"comments", R"(/* "x" = "y"; */ "k" /* between */ = "v"; /* "z" = "w"; */)", {{"k", "v"}}},
        {"unclosed comment", R"("k" = "v"; /* "x" = "y";)", {{"k", "v"}, {"x", "y"}}},
        {"unclosed key", "\"broken = \"x\";\n\"k\" = \"v\";", {{"k", "v"}}},
        {"no semicolon", "\"a\" = \"b\"\n\"k\" = \"v\";", {{"k", "v"}}},
        {"escaped line end", "\"a\\\nb\" = \"c\";\n\"k\" = \"v\";", {{"k", "v"}}},
        {"empty key and text", R"("" = "";)", {{"", ""}}},
        {"no entries", "\"a\" \"b\";", {}},
        {"non-Latin", "\"The Field settingｓ\" = \"設定\";", {{"The Field settingｓ", "設定"}}},
    };
    for (const Case& c : cases) {
        QTemporaryFile file;
        ASSERT_TRUE(file.open());
        file.write(c.text);
        // Closing flushes the bytes before the table opens the file by name. The file itself stays
        // until the QTemporaryFile is destroyed at the end of the round.
        file.close();
        LocalizableTable table;
        ASSERT_TRUE(table.loadTable(file.fileName())) << c.name;
        // The loop below finds expected entries that are lacking or wrong. The size finds surplus
        // ones, such as a damaged entry that was kept after all.
        EXPECT_EQ(table.size(), int(c.entries.size())) << c.name;
        for (auto e = c.entries.begin(); e != c.entries.end(); ++e)
            EXPECT_EQ(table.translate(nullptr, e.key().toUtf8().constData()), e.value()) << c.name;
    }
    LocalizableTable missing;
    EXPECT_FALSE(missing.loadTable(QStringLiteral("/nonexistent/Localizable.xx.strings")));
}
