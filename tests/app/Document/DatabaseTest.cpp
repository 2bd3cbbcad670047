// The database link: loading, the record merge, joined fields and the rescue
// of a temporary database when the label is saved.
#include "CommonOperateWrapper.h"
#include "DocumentTestSupport.h"

#include "NCWDatabaseManager.h"
#include "NCWPaper.h"
#include "Object/NCWText.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QStringEncoder>
#include <QTextStream>

#include <climits>

using namespace doc_test;

namespace {

// A text on the label linked to the field.
std::shared_ptr<NCWText> linkedText(NGXDocument& doc, const std::string& field) {
    auto t = doc.createTextObject();
    doc.ngx().sheet().databaseManager().link(*t, field);
    return t;
}

}  // namespace

class DatabaseTest : public DocumentTest {};

TEST_F(DatabaseTest, MergedRecordsEqualWhatPythonsCsvReads) {
    const QString csv = writeFile(path(QStringLiteral("people.csv")),
                                  "Name,Address\r\n"
                                  "\"Doe, Jane\",\"1 Main St, Springfield\"\r\n"
                                  "Roe,\"say \"\"hi\"\"\"\r\n"
                                  "\"multi\nline\",plain\r\n");
    NGXDocument doc;
    ASSERT_TRUE(doc.createDatabase(csv, true));
    doc.setDatabaseField({});
    auto name = linkedText(doc, "Name");
    auto address = linkedText(doc, "Address");
    const auto rows = run(QStringLiteral("python3"),
                          {QStringLiteral("-c"),
                           QStringLiteral("import csv,json,sys;print(json.dumps(list(csv.reader(open(sys.argv[1], "
                                          "newline='', encoding='utf-8')))[1:]))"),
                           csv});
    ASSERT_TRUE(rows);
    const QJsonArray expected = QJsonDocument::fromJson(rows->toUtf8()).array();
    ASSERT_EQ(expected.size(), 3);
    // The engine keeps a line break inside a text as CR.
    auto shown = [](const NCWText& t) { return QString::fromStdString(t.text()).replace(u'\r', u'\n'); };
    for (int r = 0; r < expected.size(); ++r) {
        doc.setDatabaseCurrentRecord(r);
        EXPECT_EQ(shown(*name), expected[r].toArray()[0].toString()) << r;
        EXPECT_EQ(shown(*address), expected[r].toArray()[1].toString()) << r;
    }
    // No row selected in the grid: nothing moves.
    doc.setDatabaseCurrentRecord(LLONG_MAX);
    EXPECT_EQ(doc.databaseCurrentRecord(), 2);
    EXPECT_TRUE(doc.isExistObjectLinkToDataBase());
}

TEST_F(DatabaseTest, AFileWithOneRecordIsRefusedAndLeavesNoLink) {
    // In the wide encodings too, where a line break's byte also stands inside
    // characters (上 is 0A 4E in UTF-16LE) and NULs follow it.
    for (const QStringEncoder::Encoding encoding :
         {QStringEncoder::Utf8, QStringEncoder::Utf16LE, QStringEncoder::Utf16BE, QStringEncoder::Utf32LE}) {
        QStringEncoder encoder(encoding, QStringEncoder::Flag::WriteBom);
        const QString wide =
            writeFile(path(QStringLiteral("one-wide.csv")), encoder.encode(u"Name,上\nonly,上海\n"));
        Alerts alerts;
        NGXDocument doc;
        EXPECT_FALSE(doc.createDatabase(wide, true));
        EXPECT_EQ(alerts.delivered(),
                  QStringList{QStringLiteral("Requires more than two lines of file data.")})
            << encoder.name();
    }
    const QString csv = writeFile(path(QStringLiteral("one.csv")), "Name\nonly\n");
    Alerts alerts;
    NGXDocument doc;
    EXPECT_FALSE(doc.createDatabase(csv, true));
    EXPECT_TRUE(doc.ngx().sheet().databaseManager().filePath().empty());
    EXPECT_FALSE(doc.database);
    EXPECT_EQ(alerts.delivered(), QStringList{QStringLiteral("Requires more than two lines of file data.")});
    // Two data records are enough.
    writeFile(csv, "Name\nfirst\nsecond\n");
    EXPECT_TRUE(doc.createDatabase(csv, true));
    EXPECT_EQ(doc.database->numberOfRows(), 2);
}

TEST_F(DatabaseTest, JoinedFieldsMergeByCharactersAndDropLinesLeftEmpty) {
    const QString csv = writeFile(path(QStringLiteral("addr.csv")),
                                  "Name,Company,City,Caf\xc3\xa9\nN,,C,c\nAnn,Acme,Rome,r\n");
    NGXDocument doc;
    ASSERT_TRUE(doc.createDatabase(csv, true));
    struct Case {
        QString tmpl;
        bool removeEmptyLine;
        QString merged;
    };
    const std::vector<Case> cases = {
        {QStringLiteral("[Name]\n[Company]\n[City]"), true, QStringLiteral("N\nC")},
        {QStringLiteral("[Name]\n[Company]\n[City]"), false, QStringLiteral("N\n\nC")},
        {QStringLiteral("[Company]\n[Name]"), true, QStringLiteral("\nN")},  // first line keeps its break
        // An emoji (one character of several code units) before a placeholder.
        {QStringLiteral("\U0001F44B\U0001F3FD [Name]!"), true, QStringLiteral("\U0001F44B\U0001F3FD N!")},
        {QStringLiteral("[Name] of [Nowhere]"), true, QStringLiteral("N of [Nowhere]")},
        {QStringLiteral("only text"), true, QString()},
        // An unclosed "[" at the end still merges its field, and reads no further.
        {QStringLiteral("to [City"), true, QStringLiteral("to C")},
        // A name typed with a combining accent is the field whose name has
        // the accented letter: the two read alike and are one text.
        {QStringLiteral("[Cafe\u0301]"), true, QStringLiteral("c")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(doc.jointFieldData(0, c.tmpl, c.removeEmptyLine), c.merged) << c.tmpl.toStdString();
    EXPECT_EQ(doc.jointFieldData(5, QStringLiteral("[Name]"), true), QString());

    // Through the engine's field list: a joined field merges into its texts.
    doc.setDatabaseField({DatabaseJoinField{QStringLiteral("[Name]\n[Company]\n[City]"), {}, true}});
    auto joined = linkedText(doc, "[Name]\n[Company]\n[City]");
    doc.setDatabaseCurrentRecord(1);
    EXPECT_EQ(QString::fromStdString(joined->text()).replace(u'\r', u'\n'), QStringLiteral("Ann\nAcme\nRome"));
    const QList<DatabaseJoinField> fields = doc.joinFields();
    ASSERT_EQ(fields.size(), 1);
    EXPECT_EQ(fields[0].locationTable.size(), 3);
    EXPECT_EQ(fields[0].locationTable[2], (Fieldlocation{17, 6, 2}));
}

TEST_F(DatabaseTest, SavingRescuesATemporaryDatabaseAndRefusesAnExistingTarget) {
    // A copy the editor made in its own temporary folder, as a dropped table is.
    const QString made = CommonOperateWrapper::createTempPath(QStringLiteral("DropedDatabase"),
                                                              QStringLiteral("TempDatabaseFile"), QString(),
                                                              QStringLiteral("csv"));
    ASSERT_FALSE(made.isEmpty());
    const QString temp = writeFile(made, "Name\na\nb\n");
    QWidget window;
    QString target = path(QStringLiteral("kept.csv"));
    NGXDocument::databaseSavePanel = [&](QWidget*, const QString& proposed,
                                          std::function<void(std::optional<QString>)> done) {
        EXPECT_EQ(proposed, QStringLiteral("TempDatabaseFile.csv"));
        done(target);
    };
    Alerts alerts;
    {
        NGXDocument doc;
        doc.setWindowForSheet(&window);
        ASSERT_TRUE(doc.createDatabase(temp, true));
        doc.setDatabaseField({});
        auto text = linkedText(doc, "Name");
        bool saved = false;
        const QString label = path(QStringLiteral("label.ngx"));
        doc.save(label, true, [&](bool ok) { saved = ok; });  // an autosave asks nothing
        EXPECT_TRUE(saved);
        EXPECT_TRUE(alerts.texts.isEmpty());
        doc.save(label, false, [&](bool ok) { saved = ok; });
        EXPECT_TRUE(saved);
        EXPECT_EQ(alerts.texts.size(), 1);
        EXPECT_EQ(QString::fromStdString(doc.ngx().sheet().databaseManager().filePath()), target);
        EXPECT_EQ(text->mergeField(), "Name");
        EXPECT_TRUE(QFileInfo::exists(temp));  // the temporary copy stays

        // An existing file is never replaced: the link stays where it was,
        // and the user is told why the close was refused.
        NGXDocument other;
        other.setWindowForSheet(&window);
        ASSERT_TRUE(other.createDatabase(temp, true));
        bool answered = true;
        other.setFileURL(label);
        const QByteArray kept = readFile(target);
        other.canClose([&](bool ok) { answered = ok; });
        EXPECT_FALSE(answered);
        EXPECT_EQ(QString::fromStdString(other.ngx().sheet().databaseManager().filePath()), temp);
        EXPECT_EQ(readFile(target), kept);
        ASSERT_FALSE(alerts.texts.isEmpty());
        EXPECT_TRUE(alerts.texts.last().contains(QStringLiteral("already exists")))
            << alerts.texts.last().toStdString();
        EXPECT_TRUE(alerts.texts.last().endsWith(target)) << alerts.texts.last().toStdString();
        // A folder that is not there refuses the copy too, and says so.
        target = path(QStringLiteral("gone/kept.csv"));
        answered = true;
        other.canClose([&](bool ok) { answered = ok; });
        EXPECT_FALSE(answered);
        EXPECT_EQ(alerts.texts.last(), QStringLiteral("The database file could not be saved.\n") + target);

        // With no window for the panel the alert is all there is: nothing
        // is chosen, so neither the close nor the save hears back, and
        // nothing is written.
        other.setWindowForSheet(nullptr);
        const qsizetype shown = alerts.texts.size();
        bool heard = false;
        other.canClose([&](bool) { heard = true; });
        const QString unwritten = path(QStringLiteral("unwritten.ngx"));
        other.save(unwritten, false, [&](bool) { heard = true; });
        EXPECT_FALSE(heard);
        EXPECT_EQ(alerts.texts.size(), shown + 2);
        EXPECT_FALSE(QFileInfo::exists(unwritten));
        EXPECT_EQ(QString::fromStdString(other.ngx().sheet().databaseManager().filePath()), temp);
    }
    NGXDocument::databaseSavePanel = {};
}

// The temporary copy a dropped table was read from is gone (a cleaner of
// the temporary folder took it) while its records are still held: the save
// writes those records to the chosen file, which the label then links,
// rather than failing on every save and every close.
TEST_F(DatabaseTest, SavingRescuesTheHeldRecordsOfATemporaryDatabaseWhoseCopyIsGone) {
    struct Case {
        bool header;
        const char* rows;  // as Python's csv module reads the rescued file
    };
    for (const Case& c : {Case{true, "[['Name', 'Note'], ['Ann', 'a, \"b\"'], ['Bo', '']]"},
                          Case{false, "[['Name', 'Note'], ['Ann', 'a, \"b\"'], ['Bo', '']]"}}) {
        SCOPED_TRACE(c.header);
        const QString temp =
            writeFile(CommonOperateWrapper::createTempPath(QStringLiteral("DropedDatabase"), std::nullopt,
                                                           QString(), QStringLiteral("csv")),
                      "Name,Note\nAnn,\"a, \"\"b\"\"\"\nBo,\n");
        ASSERT_TRUE(NGXDocument::isTemporaryDatabasePath(temp));
        const QString target = path(c.header ? QStringLiteral("with.csv") : QStringLiteral("without.csv"));
        NGXDocument::databaseSavePanel =
            [&](QWidget*, const QString&, std::function<void(std::optional<QString>)> done) { done(target); };
        QWidget window;
        Alerts alerts;
        NGXDocument doc;
        doc.setWindowForSheet(&window);
        ASSERT_TRUE(doc.createDatabase(temp, c.header));
        doc.setDatabaseField({});
        const std::string field = c.header ? "Note" : "F2";
        auto text = linkedText(doc, field);
        ASSERT_TRUE(QFile::remove(temp));

        bool saved = false;
        doc.save(path(QStringLiteral("label.ngx")), false, [&](bool ok) { saved = ok; });
        EXPECT_TRUE(saved);
        EXPECT_EQ(QString::fromStdString(doc.ngx().sheet().databaseManager().filePath()), target);
        EXPECT_TRUE(doc.ngx().sheet().databaseManager().hasDatabase());
        EXPECT_EQ(text->mergeField(), field);
        const QString read =
            QStringLiteral("import csv, sys; print(list(csv.reader(open(sys.argv[1], newline=''))))");
        EXPECT_EQ(run(QStringLiteral("python3"), {QStringLiteral("-c"), read, target}),
                  std::optional<QString>(QString::fromLatin1(c.rows) + u'\n'));
    }
    NGXDocument::databaseSavePanel = {};
}

namespace {
class ParameterCount : public QObject, public NGXDocumentDelegate {
public:
    int calls = 0;
    void ngxDocumentDidChangeSelectedObjectsParameter(NGXDocument&, const NGXDocument::ObjectList&) override { ++calls; }
};
}  // namespace

TEST_F(DatabaseTest, AContactFillsItsLinkedTextsAndReadsBackOnlyWhileSomethingShowsIt) {
    VCardContact contact;
    contact.identifier = "uid-1";
    contact.givenName = "Ada";
    contact.familyName = "Lovelace";
    contact.fullName = "Ada Lovelace";

    NGXDocument plain;
    plain.setCurrentContact(contact);
    EXPECT_FALSE(plain.currentContact());  // nothing on the label shows a contact
    ASSERT_TRUE(plain.lastSelectedContact());
    EXPECT_EQ(plain.lastSelectedContact()->identifier, "uid-1");

    NGXDocument doc;
    auto text = doc.createTextObject();
    doc.ngx().sheet().contactManager().link(*text, contact, NCWContactType::Name);
    ParameterCount count;
    doc.addDelegate(&count);
    VCardContact other = contact;
    other.givenName = "Grace";
    other.familyName = "Hopper";
    other.fullName = "Grace Hopper";
    doc.setCurrentContact(other);
    EXPECT_NE(text->text().find("Hopper"), std::string::npos) << text->text();
    EXPECT_EQ(count.calls, 1);
    ASSERT_TRUE(doc.currentContact());
    // While the print pipeline renders, the merge tells nobody.
    NGXDocument::isMakePrintImageThread = true;
    doc.setCurrentContact(contact);
    NGXDocument::isMakePrintImageThread = false;
    EXPECT_EQ(count.calls, 1);
    EXPECT_NE(text->text().find("Lovelace"), std::string::npos) << text->text();
}

// A file that no offered encoding reads as text is refused with a reason that
// names the encoding, not the count of its lines.
TEST_F(DatabaseTest, AFileOfEnoughLinesThatReadsAsTooFewRecordsSaysWhy) {
    // Four lines, but bytes that are no UTF-8 and a NUL among them.
    const QString csv = writeFile(path(QStringLiteral("broken.csv")),
                                  QByteArray("Name,City\nJos\xC3\xA9,Pe\xC3\xB1" "a\nbad\xC3\x28,\xFF\xFE\x00\x81x\n"
                                             "\x80\x8D\x8F\x90\x9D,y\n",
                                             42));
    Alerts alerts;
    NGXDocument doc;
    EXPECT_FALSE(doc.createDatabase(csv, true));
    EXPECT_FALSE(doc.database);
    const QStringList shown = alerts.delivered();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.front().contains(QStringLiteral("bytes that are not"))) << shown.front().toStdString();
    EXPECT_TRUE(shown.front().contains(QStringLiteral("Replace Delimiter and File Encoding")));

    // Read in an encoding the user chose, bytes that are no text there are named as such.
    CSVDatabase chosen;
    chosen.fileEncoding = QStringLiteral("UTF-8");
    chosen.headerRowContainsFieldNames = true;
    EXPECT_FALSE(chosen.tableContentsDeploy(csv));
    EXPECT_EQ(chosen.failure(), CSVDatabase::Failure::notText);
    EXPECT_TRUE(NGXDocument::databaseRefusalMessage(chosen).contains(QStringLiteral("could not be read as text")));
}

// A record longer than a text holds (512 characters) shows its first 512 in
// the texts linked to it, on the label and in a table cell, whole characters
// only; refused whole, it left them showing the record before.
TEST_F(DatabaseTest, ARecordLongerThanATextHoldsShowsItsBeginning) {
    const QString accent = QStringLiteral("e\u0301");  // one character of two units
    const QString word = QString(511, u'w') + accent + QString(3000, u'w');
    const QString csv = writeFile(path(QStringLiteral("words.csv")),
                                  ("Word,Code\r\nshort,1\r\n" + word + ",2\r\n").toUtf8());
    NGXDocument doc;
    ASSERT_TRUE(doc.createDatabase(csv, true));
    doc.setDatabaseField({});
    auto plain = linkedText(doc, "Word");
    auto table = doc.createTableObject(1, 2);
    ASSERT_TRUE(table);
    std::shared_ptr<NCWText> cell;
    doc.createTextObject([&](const std::shared_ptr<NCWObject>& object, NCWNgx&) {
        cell = std::dynamic_pointer_cast<NCWText>(object);
        table->allCells().front()->assignObject(*cell);
    });
    ASSERT_TRUE(cell);
    doc.ngx().sheet().databaseManager().link(*cell, "Word");
    const std::string beginning = (QString(511, u'w') + accent).toStdString();
    for (int r : {0, 1, 0, 1}) {
        doc.setDatabaseCurrentRecord(r);
        const std::string expected = r ? beginning : "short";
        EXPECT_EQ(plain->text(), expected) << r;
        EXPECT_EQ(cell->text(), expected) << r;
    }
}

// A field linked on a 62 x 100 mm label whose first record is long gives a
// text inside the print area, on either orientation, not one wider than the label.
TEST_F(DatabaseTest, ALinkedTextOfALongRecordStaysInsideThePrintArea) {
    const QString csv = writeFile(path(QStringLiteral("fruit.csv")),
                                  "Name,Code\n"
                                  "Banana Banana Banana Banana Banana Banana Banana,1\n"
                                  "Apple,2\n");
    for (NCWPaperOrientation orientation : {NCWPaperOrientation::Portrait, NCWPaperOrientation::Landscape}) {
        NGXDocument doc;
        doc.changePrinter(NCWPrinter::HV_2100);
        doc.ngx().sheet().paper().setMedia(NCWMedia::HV_62mm_100mm);
        doc.ngx().sheet().paper().setOrientation(orientation);
        ASSERT_FALSE(doc.ngx().sheet().paper().autoLength());
        ASSERT_TRUE(doc.createDatabase(csv, true));
        doc.setDatabaseField({});
        auto text = doc.createConnectedTextObject(
            [&](NCWText& t) { doc.ngx().sheet().databaseManager().link(t, std::string("Name")); });
        ASSERT_TRUE(text);
        doc.setDatabaseCurrentRecord(0);
        const DRect area = doc.ngx().sheet().paper().printRect();
        const DRect r = text->objRect();
        EXPECT_GE(r.origin.x, area.origin.x - 1);
        EXPECT_LE(r.origin.x + r.size.width, area.origin.x + area.size.width + 1)
            << "width " << r.size.width << " of " << area.size.width;
        EXPECT_GE(r.origin.y, area.origin.y - 1);
        EXPECT_LE(r.origin.y + r.size.height, area.origin.y + area.size.height + 1);
    }
}

// The label keeps the fields it was saved with; a file that changed since
// offers its new columns for linking as well, and the links to a column it
// no longer has stay as they were.
TEST_F(DatabaseTest, AReopenedLabelLinksTheColumnsItsFileGainedAndKeepsTheOthers) {
    const QString csv = writeFile(path(QStringLiteral("people.csv")), "Name,Zip\nAnn,1\nBob,2\n");
    const QString label = path(QStringLiteral("people.ngx"));
    {
        NGXDocument doc;
        ASSERT_TRUE(doc.createDatabase(csv, true));
        doc.setDatabaseField({DatabaseJoinField{QStringLiteral("[Name]!"), {}, false}});
        linkedText(doc, "Name");
        linkedText(doc, "Zip");
        ASSERT_TRUE(doc.saveNGX(label));
    }
    writeFile(csv, "Name,Phone\nAnn,111\nBob,222\n");
    NGXDocument doc;
    ASSERT_TRUE(doc.openNgxFile(label, false));
    ASSERT_TRUE(doc.database);
    NCWDatabaseManager& db = doc.ngx().sheet().databaseManager();
    std::vector<std::pair<std::string, bool>> fields;
    for (const auto& f : db.fieldList()) fields.emplace_back(f->fieldName, f->joinedField);
    EXPECT_EQ(fields, (std::vector<std::pair<std::string, bool>>{
                          {"Name", false}, {"Phone", false}, {"Zip", false}, {"[Name]!", true}}));
    auto phone = linkedText(doc, "Phone");
    EXPECT_EQ(phone->mergeField(), "Phone");
    doc.setDatabaseCurrentRecord(1);
    EXPECT_EQ(phone->text(), "222");
    std::vector<std::string> links;
    for (const auto& o : doc.allObjects(false)) links.push_back(o->mergeField());
    EXPECT_EQ(links, (std::vector<std::string>{"Phone", "Zip", "Name"}));
}

// A label whose file still stands but no longer gives records opens with the
// alert a connect would give, naming the file, and keeps its links.
TEST_F(DatabaseTest, AReopenedLabelWhoseFileGivesNoRecordsSaysSo) {
    const QString csv = writeFile(path(QStringLiteral("people.csv")), "Name\nAnn\nBob\n");
    const QString label = path(QStringLiteral("people.ngx"));
    {
        NGXDocument doc;
        ASSERT_TRUE(doc.createDatabase(csv, true));
        doc.setDatabaseField({});
        linkedText(doc, "Name");
        ASSERT_TRUE(doc.saveNGX(label));
    }
    for (const char* content : {"", "Name\n"}) {
        writeFile(csv, content);
        Alerts alerts;
        NGXDocument doc;
        ASSERT_TRUE(doc.openNgxFile(label, true));
        EXPECT_FALSE(doc.database);
        EXPECT_EQ(alerts.delivered().join(u'|').toStdString(),
                  (csv + QStringLiteral("\nRequires more than two lines of file data.")).toStdString())
            << content;
        EXPECT_EQ(doc.allObjects(false).at(0)->mergeField(), "Name");
    }
}

// Database files may hold control characters (a vertical tab for a line
// break within a cell, a group separator in GS1 data); the label linked to
// such a file saves, opens again and keeps its links.
TEST_F(DatabaseTest, ControlCharactersOfAFileLeaveTheSavedLabelReadableAndLinked) {
    const QString csv = writeFile(path(QStringLiteral("ctl.csv")),
                                  "Na\x07me,Code\nfirst\x0bline,01\x1d"
                                  "10\nsecond,2\n");
    const QString label = path(QStringLiteral("ctl.ngx"));
    std::string linkedTo;
    {
        NGXDocument doc;
        ASSERT_TRUE(doc.createDatabase(csv, true));
        doc.setDatabaseField({});
        linkedTo = doc.database->fieldName().value(1).toStdString();
        auto name = linkedText(doc, linkedTo);
        ASSERT_EQ(name->mergeField(), linkedTo);
        doc.setDatabaseCurrentRecord(0);
        ASSERT_TRUE(doc.saveNGX(label));
    }
    NGXDocument doc;
    ASSERT_TRUE(doc.openNgxFile(label, false));
    ASSERT_TRUE(doc.database);
    ASSERT_EQ(doc.allObjects(false).size(), 1u);
    auto name = std::dynamic_pointer_cast<NCWText>(doc.allObjects(false).front());
    ASSERT_TRUE(name);
    EXPECT_EQ(name->mergeField(), linkedTo);
    doc.setDatabaseCurrentRecord(1);
    EXPECT_EQ(name->text(), "second");
}
