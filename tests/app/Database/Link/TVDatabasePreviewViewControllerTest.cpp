#include "Database/Link/DatabaseDelimiterChar.h"
#include "Database/Link/TVDatabasePreviewViewController.h"
#include "LinkTestSupport.h"

#include <QDir>
#include <QJsonArray>
#include <QLineEdit>
#include <QTest>

#include <sys/stat.h>

namespace {

class TVDatabasePreviewViewControllerRecorder : public TVDatabasePreviewViewControllerDelegate {
public:
    void databasePreviewViewControllerDidOK(TVDatabasePreviewViewController&, const QString& path,
                                            bool header) override {
        calls << QStringLiteral("%1|%2").arg(path).arg(header);
    }
    QStringList calls;
};

class PreviewTest : public link_test::LinkTest {
protected:
    void SetUp() override {
        link_test::LinkTest::SetUp();
        TVDatabasePreviewViewController::setConfirmPresenter([this](QWidget*, const QString& message) {
            questions << message;
            return agree;
        });
    }
    void TearDown() override {
        TVDatabasePreviewViewController::setConfirmPresenter({});
        link_test::LinkTest::TearDown();
    }
    std::unique_ptr<TVDatabasePreviewViewController> open(const QString& file,
                                                          Qt::CheckState header = Qt::Checked) {
        auto sheet = std::make_unique<TVDatabasePreviewViewController>();
        sheet->delegate = &recorder;
        sheet->previewDatabaseFilePath = file;
        sheet->stateMarkFieldNameTheFirst = header;
        sheet->show();
        return sheet;
    }
    // The shown table, row by row.
    static QList<QStringList> shown(TVDatabasePreviewViewController& sheet) {
        QList<QStringList> rows;
        const QAbstractItemModel* m = sheet.PreviewTable->model();
        for (int r = 0; r < m->rowCount(); ++r) {
            QStringList row;
            for (int c = 0; c < m->columnCount(); ++c) row << m->index(r, c).data().toString();
            rows << row;
        }
        return rows;
    }
    static QStringList titles(TVDatabasePreviewViewController& sheet) {
        QStringList out;
        const QAbstractItemModel* m = sheet.PreviewTable->model();
        for (int c = 0; c < m->columnCount(); ++c) out << m->headerData(c, Qt::Horizontal).toString();
        return out;
    }
    static void chooseEncoding(TVDatabasePreviewViewController& sheet, const QString& name) {
        sheet.FileEncoding->setCurrentIndex(sheet.FileEncoding->findText(name));
        sheet.FileEncodingChange();
    }
    static void typeDelimiter(TVDatabasePreviewViewController& sheet, const QString& keys) {
        QTest::keyClicks(sheet.ConversionDelimiter->lineEdit(), keys);
    }
    QStringList files() const {
        return QDir(tmp.path()).entryList({QStringLiteral("*.csv")}, QDir::Files, QDir::Name);
    }

    TVDatabasePreviewViewControllerRecorder recorder;
    QStringList questions;
    bool agree = true;
};

TEST(DatabaseDelimiterCharTest, RawValuesAndPositions) {
    EXPECT_EQ(DatabaseDelimiter::fromRawValue(QStringLiteral("\t")), DatabaseDelimiterChar::Tab);
    EXPECT_EQ(DatabaseDelimiter::fromRawValue(QStringLiteral(";")), DatabaseDelimiterChar::Semicolon);
    EXPECT_EQ(DatabaseDelimiter::fromRawValue(QStringLiteral(",,")), std::nullopt);
    EXPECT_EQ(DatabaseDelimiter::atPosition(2), DatabaseDelimiterChar::Space);
    EXPECT_EQ(DatabaseDelimiter::atPosition(4), std::nullopt);
    EXPECT_EQ(DatabaseDelimiter::atPosition(-1), std::nullopt);
}

TEST_F(PreviewTest, ShiftJisWithAutoLinksTheFileUnchanged) {
    const QString utf8 = writeFile(path(QStringLiteral("src.txt")),
                                   "名前,カタカナ\nさくら,テストデータ\nひらがな,ありがとう\n");
    const QString sjis = path(QStringLiteral("sjis.csv"));
    ASSERT_TRUE(
        runPython(QStringLiteral("import sys; open(sys.argv[2],'wb').write(open(sys.argv[1],'rb').read()"
                                 ".decode('utf-8').encode('shift_jis'))"),
                  {utf8, sjis}));
    auto sheet = open(sjis);
    EXPECT_EQ(titles(*sheet), (QStringList{QStringLiteral("名前"), QStringLiteral("カタカナ")}));
    EXPECT_EQ(shown(*sheet).value(1),
              (QStringList{QStringLiteral("ひらがな"), QStringLiteral("ありがとう")}));
    EXPECT_EQ(sheet->FileEncoding->itemText(0), QStringLiteral("Auto"));
    EXPECT_EQ(sheet->FileEncoding->itemText(1), QStringLiteral("UTF-8"));
    const QStringList before = files();
    sheet->doneButton->click();
    EXPECT_EQ(recorder.calls, QStringList{sjis + QStringLiteral("|1")});
    EXPECT_TRUE(questions.isEmpty());
    EXPECT_EQ(files(), before);
    EXPECT_FALSE(sheet->isVisible());
}

TEST_F(PreviewTest, ChosenEncodingWritesAUtf8Copy) {
    const QString sjis = path(QStringLiteral("jp.csv"));
    ASSERT_TRUE(runPython(
        QStringLiteral(
            "import sys; open(sys.argv[1],'wb').write('名前\\nテスト\\nデータ\\n'.encode('shift_jis'))"),
        {sjis}));
    auto sheet = open(sjis);
    const int at = sheet->FileEncoding->findText(QStringLiteral("Shift_JIS"));
    ASSERT_GT(at, 1);
    chooseEncoding(*sheet, QStringLiteral("Shift_JIS"));
    EXPECT_TRUE(sheet->doneButton->isEnabled());
    sheet->doneButton->click();
    ASSERT_EQ(questions.size(), 1);
    const QString copy = path(QStringLiteral("jp1.csv"));
    EXPECT_EQ(recorder.calls, QStringList{copy + QStringLiteral("|1")});
    QFile f(copy);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(f.readAll()), QStringLiteral("\"名前\"\r\n\"テスト\"\r\n\"データ\""));
}

TEST_F(PreviewTest, SemicolonFileBecomesAQuotedCommaCopyBesideIt) {
    const QString list = writeFile(path(QStringLiteral("list.csv")),
                                   "Name;Note;City\nAnn;\"say \"\"hi\"\"\";Oslo\n;a,b;\nBo;;Rome\n");
    writeFile(path(QStringLiteral("list1.csv")), "taken\n");
    auto sheet = open(list);
    sheet->ConversionDelimiter->setCurrentIndex(int(DatabaseDelimiterChar::Semicolon));
    sheet->ConversionDelimiterChange();
    EXPECT_EQ(titles(*sheet),
              (QStringList{QStringLiteral("Name"), QStringLiteral("Note"), QStringLiteral("City")}));

    // Declining writes nothing and keeps the sheet; asking again names the same copy.
    agree = false;
    sheet->doneButton->click();
    EXPECT_TRUE(recorder.calls.isEmpty());
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_EQ(files(), (QStringList{QStringLiteral("list.csv"), QStringLiteral("list1.csv")}));
    agree = true;
    sheet->doneButton->click();
    ASSERT_EQ(questions.size(), 2);
    EXPECT_EQ(questions[0], questions[1]);
    EXPECT_TRUE(questions[0].contains(QStringLiteral("“list.csv”")) &&
                questions[0].contains(QStringLiteral("“list2.csv”")))
        << questions[0].toStdString();

    const QString copy = path(QStringLiteral("list2.csv"));
    EXPECT_EQ(recorder.calls, QStringList{copy + QStringLiteral("|1")});
    QFile f(copy);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_EQ(
        bytes,
        QByteArray("\"Name\",\"Note\",\"City\"\r\n\"Ann\",\"say \"\"hi\"\"\",\"Oslo\"\r\n\"\",\"a,b\",\"\"\r\n"
                   "\"Bo\",\"\",\"Rome\""));

    // Two outside readers agree with what the preview showed.
    QJsonArray expected;
    expected.append(QJsonArray::fromStringList(titles(*sheet)));
    for (const QStringList& row : shown(*sheet)) expected.append(QJsonArray::fromStringList(row));
    EXPECT_EQ(QJsonDocument::fromJson(link_test::pythonRecords(copy).toUtf8()).array(), expected);
    CSVDatabase grid;
    grid.headerRowContainsFieldNames = true;
    ASSERT_TRUE(grid.tableContentsDeploy(copy));
    EXPECT_EQ(grid.fieldName(), titles(*sheet));
    ASSERT_EQ(grid.numberOfRows(), 3);
    for (int r = 0; r < 3; ++r)
        EXPECT_EQ(grid.rowArray(r).value_or(QStringList()).value(1), shown(*sheet)[r].value(1));
}

TEST_F(PreviewTest, HeaderOffWritesNoNamesLine) {
    const QString list = writeFile(path(QStringLiteral("t.txt")), "a\tb\nc\td\ne\tf\n");
    auto sheet = open(list, Qt::Unchecked);
    sheet->ConversionDelimiter->setCurrentIndex(int(DatabaseDelimiterChar::Tab));
    sheet->ConversionDelimiterChange();
    EXPECT_EQ(titles(*sheet), (QStringList{QStringLiteral("F1"), QStringLiteral("F2")}));
    sheet->doneButton->click();
    QFile f(path(QStringLiteral("t1.txt")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_EQ(bytes, QByteArray("\"a\",\"b\"\r\n\"c\",\"d\"\r\n\"e\",\"f\""));
    // Line-based readers see three lines.
    EXPECT_EQ(bytes.split('\n').size(), 3);
    EXPECT_EQ(recorder.calls, QStringList{f.fileName() + QStringLiteral("|0")});
}

TEST_F(PreviewTest, TypedDelimiterRules) {
    const QString list = writeFile(path(QStringLiteral("bar.csv")), "a|b,c\n1|2,3\n");
    auto sheet = open(list, Qt::Unchecked);
    EXPECT_EQ(shown(*sheet).value(0), (QStringList{QStringLiteral("a|b"), QStringLiteral("c")}));
    QLineEdit* field = sheet->ConversionDelimiter->lineEdit();
    field->clear();
    typeDelimiter(*sheet, QStringLiteral("|"));
    EXPECT_EQ(sheet->database().delimiter, QStringLiteral("|"));
    EXPECT_EQ(shown(*sheet).value(0), (QStringList{QStringLiteral("a"), QStringLiteral("b,c")}));
    // A second character empties the box and leaves an empty delimiter.
    typeDelimiter(*sheet, QStringLiteral("x"));
    EXPECT_EQ(field->text(), QString());
    EXPECT_EQ(sheet->database().delimiter, QString());
    // A typed comma is the comma: no copy.
    typeDelimiter(*sheet, QStringLiteral(","));
    QTest::keyClick(field, Qt::Key_Backspace);
    EXPECT_EQ(sheet->database().delimiter, QString());
    typeDelimiter(*sheet, QStringLiteral(","));
    EXPECT_EQ(shown(*sheet).value(0), (QStringList{QStringLiteral("a|b"), QStringLiteral("c")}));
    sheet->doneButton->click();
    EXPECT_TRUE(questions.isEmpty());
    EXPECT_EQ(recorder.calls, QStringList{list + QStringLiteral("|0")});
}

TEST_F(PreviewTest, UnwritableFolderAlertsLeavesNoFileAndTellsNoDelegate) {
    // A read-only folder (root may write there anyway) and a folder that went
    // away after the preview read the file.
    for (bool readOnly : {true, false}) {
        if (readOnly && geteuid() == 0) continue;
        alerts.texts.clear();
        recorder.calls.clear();
        const QString folder = path(readOnly ? QStringLiteral("ro") : QStringLiteral("gone"));
        QDir().mkpath(folder);
        const QString list = writeFile(folder + QStringLiteral("/x.csv"), "a;b\nc;d\n");
        auto sheet = open(list, Qt::Unchecked);
        sheet->ConversionDelimiter->setCurrentIndex(int(DatabaseDelimiterChar::Semicolon));
        sheet->ConversionDelimiterChange();
        ASSERT_EQ(sheet->PreviewTable->model()->columnCount(), 2);
        if (readOnly)
            ASSERT_EQ(chmod(QFile::encodeName(folder).constData(), 0555), 0);
        else
            ASSERT_TRUE(QDir(folder).removeRecursively());
        sheet->doneButton->click();
        if (readOnly) chmod(QFile::encodeName(folder).constData(), 0755);
        EXPECT_EQ(alerts.texts.size(), 1);
        EXPECT_TRUE(recorder.calls.isEmpty());
        const QStringList left = QDir(folder).entryList(QDir::Files | QDir::Hidden);
        EXPECT_EQ(left, readOnly ? QStringList{QStringLiteral("x.csv")} : QStringList{});
        EXPECT_TRUE(sheet->isVisible());
    }
}

TEST_F(PreviewTest, FailedReadDisablesOKAfterAnEncodingChange) {
    auto sheet = open(path(QStringLiteral("gone.csv")));
    chooseEncoding(*sheet, QStringLiteral("UTF-8"));
    EXPECT_FALSE(sheet->doneButton->isEnabled());
    EXPECT_EQ(sheet->PreviewTable->model()->rowCount(), 0);
    sheet->cancelButton->click();
    EXPECT_TRUE(recorder.calls.isEmpty());
}

TEST_F(PreviewTest, ASheetStillOpenWhenItsWindowGoesEndsCleanly) {
    // The window closing under an open sheet deletes it while it is shown:
    // its table must not ask the preview's database for rows once that is gone.
    const struct {
        QByteArray bytes;
        int delimiter;
    } cases[] = {
        {"a;b\nc;d\n", int(DatabaseDelimiterChar::Tab)},
        {"a;b\nc;d\n", int(DatabaseDelimiterChar::Semicolon)},
        {"a,b\nc,d\n", int(DatabaseDelimiterChar::Comma)},
    };
    for (const auto& c : cases) {
        QWidget window;
        auto* sheet = new TVDatabasePreviewViewController(&window);
        sheet->previewDatabaseFilePath = writeFile(path(QStringLiteral("open.csv")), c.bytes);
        sheet->show();
        sheet->ConversionDelimiter->setCurrentIndex(c.delimiter);
        sheet->ConversionDelimiterChange();
        ASSERT_TRUE(sheet->isVisible());
    }
}

TEST_F(PreviewTest, Screenshot) {
    const QString list = writeFile(path(QStringLiteral("people.csv")),
                                   "Name;Company;City\nAnn Lee;Harbor Foods;Oslo\nBo Chen;Northwind;Rome\n");
    auto sheet = open(list);
    sheet->ConversionDelimiter->setCurrentIndex(int(DatabaseDelimiterChar::Semicolon));
    sheet->ConversionDelimiterChange();
    keepScreenshot(sheet->grab().toImage(), QStringLiteral("database-import-preview"));
}

}  // namespace
