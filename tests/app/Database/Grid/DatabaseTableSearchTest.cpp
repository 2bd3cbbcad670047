// The find panel's stored options and the grid's Find First / Find Next.
#include "GridTestSupport.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

// The three options as Python's configparser reads the settings file.
QJsonObject storedOptions(const QString& ini) {
    // The file's path reaches the script as its first argument. Replacing optionxform keeps the
    // capitals of the keys, which configparser would otherwise lower-case, and the prefix test and
    // the look-ups by name rely on them.
    const std::optional<QString> out = runPython(QStringLiteral(R"(
import configparser, json, sys
c = configparser.RawConfigParser()
c.optionxform = str
c.read(sys.argv[1], encoding="utf-8")
print(json.dumps({k: v for s in c.sections() for k, v in c.items(s) if k.startswith("Database_SearchOpt")}))
)"),
                                                 {ini});
    // If Python gave nothing the object is empty and its values read as empty text, so the
    // comparisons with "true" and "false" fail instead of passing unnoticed.
    return out ? QJsonDocument::fromJson(out->toUtf8()).object() : QJsonObject{};
}

// Notes each press as a word and three digits, the numeric check states in the order they were
// passed: 0 for unchecked, 1 for partially checked, 2 for checked.
class Recorder : public QObject, public DatabaseTableSearchViewControllerDelegate {
public:
    void databaseTableSearchViewControllerDidPushFindFirst(DatabaseTableSearchViewController&, Qt::CheckState a,
                                                           Qt::CheckState b, Qt::CheckState c) override {
        calls << QStringLiteral("first %1%2%3").arg(int(a)).arg(int(b)).arg(int(c));
    }
    void databaseTableSearchViewControllerDidPushFindNext(DatabaseTableSearchViewController&, Qt::CheckState a,
                                                          Qt::CheckState b, Qt::CheckState c) override {
        calls << QStringLiteral("next %1%2%3").arg(int(a)).arg(int(b)).arg(int(c));
    }
    QStringList calls;
};

}  // namespace

class RecordGridSearchTest : public RecordGridTest {
protected:
    void SetUp() override {
        RecordGridTest::SetUp();
        tmp.holdStore();
    }
};

TEST_F(RecordGridSearchTest, OptionsAreStoredOnlyByAFindPress) {
    Recorder grid;
    DatabaseTableSearchViewController panel;
    panel.delegate = &grid;
    panel.show();
    EXPECT_FALSE(panel.MatchCase->isChecked());
    EXPECT_FALSE(panel.FindEntireFieldsOnly->isChecked());
    EXPECT_FALSE(panel.SearchSelectedCellsOnly->isChecked());

    panel.SearchSelectedCellsOnly->setChecked(true);
    panel.hide();
    // Showing the panel loads the stored options into the boxes again, which discards a change
    // that no Find press confirmed.
    panel.show();  // closed without a Find press: nothing stored
    EXPECT_FALSE(panel.SearchSelectedCellsOnly->isChecked());

    panel.MatchCase->setChecked(true);
    panel.findFirstButton->click();
    panel.FindEntireFieldsOnly->setCheckState(Qt::PartiallyChecked);  // mixed is not on
    panel.findNextButton->click();
    // The delegate gets the raw states, so the partly checked box arrives as 1 in "next 210",
    // although it is stored as false below.
    EXPECT_EQ(grid.calls, (QStringList{"first 200", "next 210"}));
    // Another process reads the file next, so the settings must be written out first.
    AppPreferences::synchronize();
    const QJsonObject stored = storedOptions(path(QStringLiteral("prefs.ini")));
    EXPECT_EQ(stored.value("Database_SearchOptMatchCase").toString(), QStringLiteral("true"));
    EXPECT_EQ(stored.value("Database_SearchOptFindEntireFieldsOnly").toString(), QStringLiteral("false"));
    EXPECT_EQ(stored.value("Database_SearchOptSearchSelectedCellsOnly").toString(), QStringLiteral("false"));
    panel.hide();
    panel.show();
    EXPECT_TRUE(panel.MatchCase->isChecked());
}

TEST_F(RecordGridSearchTest, FindNextWalksTheHitsToTheAlertAndStartsAgain) {
    auto doc = linkedDocument("A,B,C\nx,y,key\nkey,KEY,z\nq,q,q\nKey,r,s\n");
    DatabaseTableViewController grid(doc.get());
    grid.show();
    grid.searchString->setText(QStringLiteral("key"));
    ASSERT_TRUE(grid.openSearchPanel());
    DatabaseTableSearchViewController& panel = *grid.searchPanel();
    // Asking again while the panel is open returns false and leaves the focus in the search field,
    // with the cursor after the three letters and nothing selected, so typing goes on at the end.
    EXPECT_FALSE(grid.openSearchPanel());  // no second panel
    EXPECT_EQ(grid.focusWidget(), grid.searchString);
    EXPECT_EQ(grid.searchString->cursorPosition(), 3);
    EXPECT_FALSE(grid.searchString->hasSelectedText());

    doc_test::Alerts alerts;
    panel.findFirstButton->click();
    // The text only in the last data column of row 0.
    EXPECT_EQ(grid.foundCell(), QPoint(3, 0));
    EXPECT_EQ(grid.selectedRows(), std::set<int>{0});
    EXPECT_TRUE(grid.tableView->isPersistentEditorOpen(grid.model().index(0, 3)));
    QList<QPoint> walk;
    // Hits come row by row and left to right. Row 1 gives two, row 2 none, row 3 one, and the
    // fourth press finds nothing more and resets the found cell to (-1, -1).
    for (int i = 0; i < 4; ++i) {
        panel.findNextButton->click();
        walk << grid.foundCell();
    }
    // Letters match their capitals; the walk ends with the alert and starts
    // again from the selected row.
    EXPECT_EQ(walk, (QList<QPoint>{{1, 1}, {2, 1}, {1, 3}, {-1, -1}}));
    EXPECT_EQ(alerts.texts, QStringList{QStringLiteral("Reached the last element")});
    // The last hit's row stays the current record after the alert, and that is where the next
    // press resumes: at (1, 3), not back at row 0.
    EXPECT_EQ(doc->databaseCurrentRecord(), 3);
    panel.findNextButton->click();
    EXPECT_EQ(grid.foundCell(), QPoint(1, 3));

    // Whole fields in exact case.
    panel.MatchCase->setChecked(true);
    // With both options on, "key" and "Key" no longer match, which leaves the one cell holding
    // exactly KEY, column 2 of row 1.
    panel.FindEntireFieldsOnly->setChecked(true);
    grid.searchString->setText(QStringLiteral("KEY"));
    panel.findFirstButton->click();
    EXPECT_EQ(grid.foundCell(), QPoint(2, 1));

    // A click elsewhere clears the mark.
    grid.selectRows({2});
    EXPECT_EQ(grid.foundCell(), QPoint(-1, -1));
    EXPECT_FALSE(grid.tableView->isPersistentEditorOpen(grid.model().index(1, 2)));

    // An empty search field closes the panel.
    grid.searchString->clear();
    // False here means the opposite of the earlier refusal: that one left the panel open, this one
    // hides it.
    EXPECT_FALSE(grid.openSearchPanel());
    EXPECT_FALSE(panel.isVisible());
}

TEST_F(RecordGridSearchTest, SelectedCellsModeSearchesOnlyTheSelectionAndKeepsIt) {
    QByteArray csv = "A,B\n";
    // Rows 2, 4 and 7 hold the text and the others do not. Row 2 has it in both fields, row 7 only
    // in the first.
    for (int r = 0; r < 9; ++r) csv += (r == 2 ? "m,m" : r == 7 ? "m,n" : r == 4 ? "m,x" : "a,b") + QByteArray("\n");
    auto doc = linkedDocument(csv);
    DatabaseTableViewController grid(doc.get());
    grid.show();
    grid.searchString->setText(QStringLiteral("m"));
    ASSERT_TRUE(grid.openSearchPanel());
    DatabaseTableSearchViewController& panel = *grid.searchPanel();
    panel.SearchSelectedCellsOnly->setChecked(true);
    // Selected after the panel opened and before the first press, so the search must read the
    // selection at the time of the press.
    grid.selectRows({2, 7});
    doc_test::Alerts alerts;
    panel.findFirstButton->click();
    QList<QPoint> walk{grid.foundCell()};
    // A search over the whole table moves the selection to the row of each hit. Here that would
    // shrink the very range being searched, so both rows must stay selected after every press, the
    // one that ends in the alert included.
    for (int i = 0; i < 3; ++i) {
        panel.findNextButton->click();
        walk << grid.foundCell();
        EXPECT_EQ(grid.selectedRows(), (std::set<int>{2, 7}));
    }
    // Row 4 holds the text but is not selected.
    EXPECT_EQ(walk, (QList<QPoint>{{1, 2}, {2, 2}, {1, 7}, {-1, -1}}));
    EXPECT_EQ(alerts.texts.size(), 1);
}
