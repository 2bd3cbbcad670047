// The database link of a document: settings read from the engine each time,
// and the field list, merge field styles and object links kept consistent.
#include "ApiTestSupport.h"
#include "NCWDatabaseManager.h"

#include <filesystem>
#include <fstream>
#include <tuple>

using api_test::ApiTest;
using document_test::Shell;
using document_test::TempFolder;

namespace {

using Fields = NCWDatabaseManager::FieldList;

// The joined flag counts as much as the name: linking by entry tells a joined field from a plain
// column of the same name.
std::shared_ptr<DBFieldIOS> Field(const std::string& name, bool joined = false) {
    return std::make_shared<DBFieldIOS>(DBFieldIOS{name, joined, false});
}

// Each test gets its own HV_620W document with two unlinked texts and a CSV on disk with the
// header Name,City and one record, so no link carries over from one test to the next.
class DatabaseManagerTest : public ApiTest {
protected:
    void SetUp() override {
        ApiTest::SetUp();
        doc = std::make_unique<NCWNgx>(NCWPrinter::HV_620W);
        a = AddText(*doc, "A");
        b = AddText(*doc, "B");
        // A fatal failure here makes GoogleTest skip the test body, so the tests use a and b
        // without checking them again.
        ASSERT_TRUE(a && b);
        csv = tmp / "list.csv";
        // The temporary stream is destroyed at the end of the statement, which closes the file
        // before a test connects to it.
        std::ofstream(csv) << "Name,City\nAda,Paris\n";
    }
    NCWDatabaseManager& db() { return doc->sheet().databaseManager(); }
    // Asks the engine's list through iNgx(), not the manager, and keeps its order, so the expected
    // vectors also pin the order of the styles.
    std::vector<std::string> StyleNames() {
        std::vector<std::string> out;
        for (const auto& s : doc->iNgx()->getDatabaseMergeFieldStyleList()) out.push_back(s->name);
        return out;
    }
    // The field list is handed in, not read from the CSV, so a test may use fields that the file
    // lacks. It has to be set before link(), which refuses a field that is not in it.
    void LinkToCsv(const Fields& fields) {
        db().connect(csv);
        db().setContainsFieldName(true);
        db().setFieldList(fields);
    }

    // Declared first and so destroyed last: the texts and the document are gone before the folder
    // object is.
    TempFolder tmp;
    std::string csv;
    std::unique_ptr<NCWNgx> doc;
    std::shared_ptr<NCWText> a, b;
};

TEST_F(DatabaseManagerTest, LinkSettingsComeFromTheEngine) {
    EXPECT_FALSE(db().hasDatabase());
    EXPECT_EQ(db().filePath(), "");
    EXPECT_EQ(db().tableName(), "");
    EXPECT_EQ(db().databaseLinkedObjectCount(), 0);

    // A path to a missing file is still stored. filePath() and tableName() answer from the
    // setting, while hasDatabase() also needs the file to exist.
    db().connect("/nowhere/list.csv");
    EXPECT_EQ(db().filePath(), "/nowhere/list.csv");
    EXPECT_EQ(db().tableName(), "list.csv");
    EXPECT_EQ(doc->iNgx()->getDatabaseType(), 0);
    EXPECT_FALSE(db().hasDatabase());
    // A trailing slash does not empty the table name: it is still the last real component,
    // list.csv.
    db().connect(csv + "/");
    EXPECT_EQ(db().tableName(), "list.csv");
    db().connect(csv);
    EXPECT_TRUE(db().hasDatabase());

    // The record number is not clamped: -3 goes in and -3 comes back.
    db().setCurrentRecord(-3);
    EXPECT_EQ(db().currentRecord(), -3);
    // The engine keeps one width per plain column.
    db().setFieldList({Field("Name"), Field("City"), Field("Zip")});
    db().setCellWidthList({120, 80, 200});
    EXPECT_EQ(db().cellWidthList(), (std::vector<int64_t>{120, 80, 200}));
    // The columns go before the widths, so that the empty width list again matches the number of
    // plain columns, zero.
    db().setFieldList({});
    db().setCellWidthList({});
    EXPECT_TRUE(db().cellWidthList().empty());

    // With type 2 the first argument is a table name and not a path, so filePath() is empty and
    // hasDatabase() is false.
    db().connect("address", 2);
    EXPECT_EQ(db().filePath(), "");
    EXPECT_EQ(db().tableName(), "address");
    EXPECT_FALSE(db().hasDatabase());
}

TEST_F(DatabaseManagerTest, ADeletedFileLinksNothingYetItsObjectsAreStillFound) {
    LinkToCsv({Field("Name"), Field("City")});
    db().link(*a, "Name");
    ASSERT_EQ(db().databaseLinkedObjectCount(), 1);
    // Nothing but the file changes here. The count falls from 1 to 0 because it depends on
    // hasDatabase(), while the search by name still finds the object through its merge field.
    std::filesystem::remove(csv);
    EXPECT_FALSE(db().hasDatabase());
    EXPECT_FALSE(db().hasDatabaseLinkedObject());
    EXPECT_EQ(db().databaseLinkedObjectCount(), 0);
    EXPECT_EQ(db().filePath(), csv);
    const auto linked = db().getDatabaseLinkedObjects("Name");
    ASSERT_EQ(linked.size(), 1u);
    // Compares the objects and not the pointers, so the search need not return the very wrapper
    // that the test holds.
    EXPECT_EQ(*linked[0], *a);
    const auto loose = db().getDatabaseLinkedObjects("");
    ASSERT_EQ(loose.size(), 1u) << "an empty name finds the objects not linked";
    EXPECT_EQ(*loose[0], *b);
}

TEST_F(DatabaseManagerTest, TwoObjectsOnOneFieldShareOneStyle) {
    LinkToCsv({Field("Name"), Field("City")});
    db().link(*a, "Name");
    // The first link goes by name and this one by entry; both must end on the same style, so the
    // list holds Name once.
    db().link(*b, *Field("Name"));
    EXPECT_EQ(StyleNames(), (std::vector<std::string>{"Name"}));
    EXPECT_EQ(a->mergeField(), "Name");
    EXPECT_EQ(b->mergeField(), "Name");
    EXPECT_TRUE(db().hasDatabaseLinkedObject());
    EXPECT_EQ(db().databaseLinkedObjectCount(), 2);
    EXPECT_EQ(db().getDatabaseLinkedObjects("Name").size(), 2u);

    // Unlinking one drops the style although the other still shows it; the
    // next link makes it again under the same name.
    db().unlink(*a);
    EXPECT_EQ(a->mergeField(), "");
    EXPECT_EQ(b->mergeField(), "Name");
    EXPECT_TRUE(StyleNames().empty());
    db().link(*a, "Name");
    EXPECT_EQ(StyleNames(), (std::vector<std::string>{"Name"}));

    // Moving one to another field keeps the style the other still names.
    db().link(*a, "City");
    EXPECT_EQ(StyleNames(), (std::vector<std::string>{"Name", "City"}));
    // With b moved as well, no object names the Name style any more, and it leaves the list.
    db().link(*b, "City");
    EXPECT_EQ(StyleNames(), (std::vector<std::string>{"City"}));

    // A deleted file is no database, yet the links by name remain.
    std::filesystem::remove(csv);
    EXPECT_FALSE(db().hasDatabase());
    EXPECT_EQ(db().databaseLinkedObjectCount(), 0);
    EXPECT_EQ(db().getDatabaseLinkedObjects("City").size(), 2u);
}

TEST_F(DatabaseManagerTest, AFieldListWithoutTheLinkedColumnClearsItsLinks) {
    LinkToCsv({Field("Name"), Field("City")});
    db().link(*a, "Name");
    db().link(*b, "City");
    // The new list lacks Name, so a loses its link and the Name style goes. City is in both lists,
    // so b and its style stay.
    db().setFieldList({Field("City")});
    EXPECT_EQ(a->mergeField(), "");
    EXPECT_EQ(b->mergeField(), "City");
    EXPECT_EQ(StyleNames(), (std::vector<std::string>{"City"}));
    EXPECT_EQ(db().getDatabaseLinkedObjects("").size(), 1u);
}

TEST_F(DatabaseManagerTest, UnknownFieldsAndStylesAreRefused) {
    LinkToCsv({Field("Name")});
    db().link(*a, "Name");
    // The refused calls are told apart by what they print, so the capture has to begin before the
    // first of them, and the texts must match to the character.
    testing::internal::CaptureStdout();
    db().link(*b, "Nope");
    // The list holds Name as a plain column. The joined entry has the same name but is another
    // field, so it is refused, and the message shows just the name.
    db().link(*b, *Field("Name", true));
    // Style X refers to a field Gone that is not in the list, so the update is refused and the
    // existing Name style stays.
    db().setConnectedfieldList({std::make_shared<DBMergeFieldStyleIOS>(DBMergeFieldStyleIOS{"X", "Gone", false})});
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Object cannot be linked because of unknown field [Nope] .\n"
              "Object cannot be linked because of unknown field [Name] .\n"
              "Connected Field cannot be update because of invalid data.\n");
    EXPECT_EQ(b->mergeField(), "");
    EXPECT_EQ(StyleNames(), (std::vector<std::string>{"Name"}));
}

TEST_F(DatabaseManagerTest, NamesMatchWhateverTheirComposition) {
    // Both spell the same word in UTF-8: the first with U+00E9 (5 bytes in all), the second with a
    // plain e and the combining accent U+0301 (6 bytes). A comparison byte by byte would not match
    // them.
    const std::string composed = "Caf\xC3\xA9", decomposed = "Cafe\xCC\x81";
    LinkToCsv({Field(composed)});
    db().link(*a, decomposed);
    // The object takes the spelling of the field list, not the one given to link().
    EXPECT_EQ(a->mergeField(), composed);
    EXPECT_EQ(db().getDatabaseLinkedObjects(decomposed).size(), 1u);
}

TEST_F(DatabaseManagerTest, DisconnectClearsTheLinkButKeepsTheType) {
    LinkToCsv({Field("Name")});
    db().link(*a, "Name");
    // A record other than 1, so that the return to 1 after disConnect() shows.
    db().setCurrentRecord(5);
    db().disConnect();
    EXPECT_EQ(db().filePath(), "");
    EXPECT_EQ(db().tableName(), "");
    EXPECT_TRUE(db().fieldList().empty());
    EXPECT_TRUE(StyleNames().empty());
    EXPECT_EQ(db().currentRecord(), 1);
    EXPECT_FALSE(db().containsFieldName());
    EXPECT_EQ(a->mergeField(), "");

    // The CSV link had type 0, where a kept type looks the same as a cleared one. Type 2 tells
    // them apart.
    db().connect("address", 2);
    db().disConnect();
    EXPECT_EQ(doc->iNgx()->getDatabaseType(), 2);
}

TEST_F(DatabaseManagerTest, LinksSurviveSaveAndReopen) {
    LinkToCsv({Field("Name"), Field("City")});
    db().link(*a, "Name");
    db().link(*b, "Name");
    ASSERT_EQ(doc->save(tmp / "db.ngx"), NCWError::NoError);
    Shell("/usr/bin/python3 -c \"import sys, zipfile; zipfile.ZipFile(sys.argv[1]).extractall(sys.argv[2])\" '" +
          tmp / "db.ngx" + "' '" + tmp / "x" + "'");
    const std::string label = (tmp.path / "x" / "label.xml").string();
    // The queries match on local-name(), since no namespace prefix is declared to xmllint.
    EXPECT_EQ(Shell("xmllint --xpath 'string(//*[local-name()=\"database\"]/@*[local-name()=\"mergeTable\"])' '" +
                    label + "'"),
              "list.csv\n");
    // Two linked objects still write one style element; the query after this one counts the two
    // attributes that refer to it.
    EXPECT_EQ(Shell("xmllint --xpath 'count(//*[local-name()=\"dbMergeFieldStyle\"])' '" + label + "'"), "1\n");
    EXPECT_EQ(Shell("xmllint --xpath 'count(//@*[local-name()=\"dbMergeFieldStyleName\" and .=\"Name\"])' '" +
                    label + "'"),
              "2\n");

    NCWNgx reopened;
    ASSERT_EQ(reopened.open(tmp / "db.ngx"), NCWError::NoError);
    NCWDatabaseManager& again = reopened.sheet().databaseManager();
    EXPECT_EQ(again.getDatabaseLinkedObjects("Name").size(), 2u);
    EXPECT_EQ(again.fieldList().size(), 2u);
    EXPECT_TRUE(again.hasDatabaseLinkedObject());
}

TEST_F(DatabaseManagerTest, AColumnAndAJoinedFieldOfOneNameKeepTheirOwnStyles) {
    auto c = AddText(*doc, "C");
    ASSERT_TRUE(c);
    using Style = std::tuple<std::string, std::string, bool>;
    auto styles = [](NCWNgx& d) {
        std::vector<Style> out;
        for (const auto& s : d.iNgx()->getDatabaseMergeFieldStyleList())
            out.emplace_back(s->name, s->fieldName, s->joinedField);
        return out;
    };
    auto links = [](const std::vector<std::shared_ptr<NCWObject>>& objects) {
        std::vector<std::string> out;
        for (const auto& o : objects) out.push_back(o->mergeField());
        return out;
    };
    const Fields fields{Field("Name"), Field("City"), Field("Name", true)};
    LinkToCsv(fields);
    db().link(*a, *Field("Name"));
    db().link(*b, *Field("Name", true));
    db().link(*c, *Field("Name", true));  // finds the joined field's style
    // The column was linked first and its style took the plain name, so the joined field's style
    // becomes Name_. The field name, the second member, is Name in both.
    const std::vector<Style> both{{"Name", "Name", false}, {"Name_", "Name", true}};
    EXPECT_EQ(styles(*doc), both);
    EXPECT_EQ(links({a, b, c}), (std::vector<std::string>{"Name", "Name_", "Name_"}));

    // Storing the same fields again, as the record grid does, keeps them all.
    db().setFieldList(fields);
    EXPECT_EQ(styles(*doc), both);
    EXPECT_EQ(links({a, b, c}), (std::vector<std::string>{"Name", "Name_", "Name_"}));

    ASSERT_EQ(doc->save(tmp / "pair.ngx"), NCWError::NoError);
    NCWNgx reopened;
    ASSERT_EQ(reopened.open(tmp / "pair.ngx"), NCWError::NoError);
    EXPECT_EQ(styles(reopened), both);
    // The search goes by style name: Name_ finds b and c but not a, whose style is Name.
    EXPECT_EQ(reopened.sheet().databaseManager().getDatabaseLinkedObjects("Name_").size(), 2u);

    // Unlinking the column's object leaves the joined field's style alone; a
    // field list without the joined field ends its links.
    db().unlink(*a);
    EXPECT_EQ(styles(*doc), (std::vector<Style>{{"Name_", "Name", true}}));
    // The plain column Name is still in the list, yet it does not take over the links of the
    // joined field that has gone.
    db().setFieldList({Field("Name"), Field("City")});
    EXPECT_EQ(links({a, b, c}), (std::vector<std::string>{"", "", ""}));
    EXPECT_TRUE(styles(*doc).empty());
}

// The list is emptied on the engine itself, because db().setFieldList() would also clear the links
// whose column is missing, and the styles would be gone before the save.
TEST_F(DatabaseManagerTest, OpeningAFileLinkWithoutFieldsRebuildsThemFromTheStyles) {
    LinkToCsv({Field("Name")});
    db().link(*a, "Name");
    db().link(*b, "Name");
    // As older files hold it: styles and linked objects, no field list.
    doc->iNgx()->setDatabaseFieldList({});
    ASSERT_EQ(doc->save(tmp / "old.ngx"), NCWError::NoError);

    NCWNgx reopened;
    ASSERT_EQ(reopened.open(tmp / "old.ngx"), NCWError::NoError);
    NCWDatabaseManager& again = reopened.sheet().databaseManager();
    const Fields fields = again.fieldList();
    ASSERT_EQ(fields.size(), 2u);  // one per linked object
    EXPECT_EQ(fields[0]->fieldName, "Name");
    // The doubling stays in the field list: the search still returns two objects, and there is
    // still one style.
    EXPECT_EQ(again.getDatabaseLinkedObjects("Name").size(), 2u);
    EXPECT_EQ(reopened.iNgx()->getDatabaseMergeFieldStyleList().size(), 1u);
}

}  // namespace
