// The delimited-text table: line reading against Python's csv module, sorting
// by bytes and the forward search.
#include "Database/CSVDatabaseObjCpp.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using Rows = std::vector<std::vector<std::string>>;

Rows rowsOf(const CSVDatabaseCpp& t) {
    Rows out;
    for (int32_t r = 0; r < t.numberOfRows(); ++r) {
        out.emplace_back();
        for (int32_t c = 0; c < t.numberOfColumn(); ++c) out.back().push_back(t.data(r, c));
    }
    return out;
}

Rows readLines(const std::vector<std::string>& lines, bool names = false, const std::string& delimiter = ",") {
    CSVDatabaseCpp t;
    for (const std::string& l : lines) t.tableContentsRead(l, delimiter);
    t.tableContentsDeploy(names);
    return rowsOf(t);
}

Rows readText(const std::string& text) {
    CSVDatabaseCpp t;
    t.tableContentsReadText(text, ",");
    t.tableContentsDeploy(false);
    return rowsOf(t);
}

// Python's csv.reader over the file read as text (universal newlines, so a
// line break inside quotes arrives as LF); blank lines dropped, rows padded.
Rows pythonRows(const std::string& bytes) {
    QTemporaryDir dir;
    QFile f(dir.filePath(QStringLiteral("c.csv")));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes.data(), static_cast<qsizetype>(bytes.size()));
    f.close();
    QProcess p;
    p.start(QStringLiteral("python3"),
            {QStringLiteral("-c"),
             QStringLiteral("import csv,json,sys\n"
                            "rows=[r for r in csv.reader(open(sys.argv[1],encoding='utf-8')) if r]\n"
                            "w=max((len(r) for r in rows),default=0)\n"
                            "print(json.dumps([r+['']*(w-len(r)) for r in rows]))"),
             f.fileName()});
    EXPECT_TRUE(p.waitForFinished(20000));
    Rows out;
    for (const QJsonValue& row : QJsonDocument::fromJson(p.readAllStandardOutput()).array()) {
        out.emplace_back();
        for (const QJsonValue& cell : row.toArray()) out.back().push_back(cell.toString().toStdString());
    }
    return out;
}

}  // namespace

TEST(CSVDatabaseCppTest, LinesBecomeRecords) {
    struct Case {
        std::vector<std::string> lines;
        Rows want;
    };
    const Case cases[] = {
        {{"a,b,c"}, {{"a", "b", "c"}}},
        {{"a,,c"}, {{"a", "", "c"}}},
        {{"a,b,"}, {{"a", "b"}}},  // a delimiter ending the record adds no field
        {{","}, {{""}}},
        {{"", "x", ""}, {{"x"}}},  // empty lines are no records
        {{"\"a,b\",c"}, {{"a,b", "c"}}},
        {{"\"x,\"\"y\"\"\",z"}, {{"x,\"y\"", "z"}}},
        {{"\"a\"\"b\""}, {{"a\"b"}}},
        {{"\"\"\"\"a\"\"\"\""}, {{"\"a\"\"\"\""}}},  // nine bytes: the run closes before a
        {{" a , b"}, {{" a ", " b"}}},
        {{"a,\"\",b"}, {{"a", "", "b"}}},
        {{"a,\"b", "c\",d"}, {{"a", "b\nc", "d"}}},  // the line break is the field's own
        {{"a,\"b"}, {{"a"}}},                        // open at the end: the run goes, the record stays
        {{"\"p", "", "q\""}, {{"p\n\nq"}}},
        {{"a,b", "c,d,e,f,g", "h,i,j"}, {{"a", "b", "", "", ""}, {"c", "d", "e", "f", "g"}, {"h", "i", "j", "", ""}}},
    };
    for (const Case& c : cases) EXPECT_EQ(readLines(c.lines), c.want) << c.lines.front();
    EXPECT_EQ(readLines({"a,b;c", "d"}, false, ""), (Rows{{"a,b;c"}, {"d"}}));
    EXPECT_EQ(readLines({"a\tb,c"}, false, "\t"), (Rows{{"a", "b,c"}}));
    // A typed delimiter may take several bytes: it splits where the whole
    // character stands, never inside characters that share its first byte.
    EXPECT_EQ(readLines({"なまえ、じゅうしょ、", "\"や、ま\"、とう"}, false, "、"),
              (Rows{{"なまえ", "じゅうしょ"}, {"や、ま", "とう"}}));
    EXPECT_EQ(readLines({"Tea§£5§°C", "§"}, false, "§"), (Rows{{"Tea", "£5", "°C"}, {"", "", ""}}));
}

TEST(CSVDatabaseCppTest, CountsTheLineBreaksQuotedFieldsHold) {
    // A run left open at the end is settled and its lines read again: the
    // breaks it held no longer count.
    const std::pair<std::string, int32_t> cases[] = {
        {"a,b\nc,d\n", 0},
        {"a,\"b\nc\",d\n", 1},
        {"\"p\n\nq\"\n", 2},
        {"n,c\n\"open,x\ny,z\n\"a\"\"b\",c\n", 2},
        {"a,\"b\nc,d\ne,f\n", 0},
    };
    for (const auto& [text, breaks] : cases) {
        CSVDatabaseCpp t;
        t.tableContentsReadText(text, ",");
        t.tableContentsDeploy(false);
        EXPECT_EQ(t.lineBreaksInQuotes(), breaks) << text;
    }
}

TEST(CSVDatabaseCppTest, FieldNamesComeFromTheFirstLine) {
    CSVDatabaseCpp t;
    for (const char* l : {"n1,n2", "a,b,c,d", "e"}) t.tableContentsRead(l, ",");
    EXPECT_EQ(t.tableContentsDeploy(true), 4);
    EXPECT_EQ(t.numberOfRows(), 2);
    EXPECT_EQ(t.fieldName(0), "n1");
    EXPECT_EQ(t.fieldName(1), "n2");
    EXPECT_EQ(t.fieldName(3), "");
    EXPECT_EQ(rowsOf(t), (Rows{{"a", "b", "c", "d"}, {"e", "", "", ""}}));
    EXPECT_EQ(t.data(2, 0), "");
    EXPECT_EQ(t.data(0, 4), "");
}

TEST(CSVDatabaseCppTest, CorpusReadsAsPythonsCsvReader) {
    const std::string corpus =
        "id,name,note,empty\r\n"
        "1,\"Smith, John\",\"said \"\"hi\"\"\",\"\"\r\n"
        "2,\"two\r\nlines\",\"three\nline\nfield\",x\n"
        "\n"
        "3,plain,\"\"\"quoted start\",\"end quoted\"\"\"\r"
        "4,\"a,b,c\",,\r\n"
        "5,caf\xC3\xA9,\"\xE2\x82\xAC, \xF0\x9F\x98\x80\",\"\"\"\"\n"
        "6,ab\"cd,\"x\"y,\"\"\n"
        "7,\"\n\",\"trail\r\n\",z";  // no final line break
    EXPECT_EQ(readText(corpus), pythonRows(corpus));
}

TEST(CSVDatabaseCppTest, RandomTextsReadAsPythonsCsvReader) {
    // Seeded texts of letters, commas, quotes, spaces and line breaks; every
    // line ends in a letter and no quoted run is open at the end, which
    // leaves out the two places where the table differs from Python.
    QProcess p;
    p.start(QStringLiteral("python3"), {QStringLiteral("-c"), QStringLiteral(R"(
import csv, io, json, random
random.seed(66)
out = []
while len(out) < 300:
    s = '\n'.join(l + 'x' for l in ''.join(random.choice('ab,"\n ') for _ in range(random.randint(1, 40))).split('\n'))
    if list(csv.reader(io.StringIO(s + '\nEND')))[-1] != ['END']: continue
    rows = [r for r in csv.reader(io.StringIO(s)) if r]
    w = max(len(r) for r in rows)
    out.append([s, [r + [''] * (w - len(r)) for r in rows]])
print(json.dumps(out))
)")});
    ASSERT_TRUE(p.waitForFinished(20000));
    const QJsonArray cases = QJsonDocument::fromJson(p.readAllStandardOutput()).array();
    ASSERT_EQ(cases.size(), 300);
    for (const QJsonValue& c : cases) {
        Rows want;
        for (const QJsonValue& row : c[1].toArray()) {
            want.emplace_back();
            for (const QJsonValue& cell : row.toArray()) want.back().push_back(cell.toString().toStdString());
        }
        const std::string text = c[0].toString().toStdString();
        EXPECT_EQ(readText(text), want) << QJsonDocument(QJsonArray{c[0]}).toJson(QJsonDocument::Compact).toStdString();
    }
}

TEST(CSVDatabaseCppTest, QuoteOpenAtTheEndSwallowsNothing) {
    // The run opened on the third line never closes: that record keeps its
    // fields before it, and the lines after it are records again.
    const std::string text = "a,b\n\"c\nd\",e\nf,\"g\nh,i\nj\n";
    EXPECT_EQ(pythonRows("a,b\n\"c\nd\",e\n"), (Rows{{"a", "b"}, {"c\nd", "e"}}));
    EXPECT_EQ(readText(text), (Rows{{"a", "b"}, {"c\nd", "e"}, {"f", ""}, {"h", "i"}, {"j", ""}}));
    // Read again, the swallowed line's doubled quote opens and closes a field.
    EXPECT_EQ(readText("x\n\"y\n\"\"z,w\n"), (Rows{{"x", ""}, {"z", "w"}}));
    EXPECT_EQ(readText("\"only"), Rows{});
}

TEST(CSVDatabaseCppTest, SortsByBytesStably) {
    CSVDatabaseCpp t;
    const char* cells[] = {"b,1", "B,2", "a,3", "10,4", "9,5", ",6", "a,7"};
    for (const char* l : cells) t.tableContentsRead(l, ",");
    t.tableContentsDeploy(false);
    auto column = [&](int32_t c) {
        std::vector<std::string> out;
        for (int32_t r = 0; r < t.numberOfRows(); ++r) out.push_back(t.data(r, c));
        return out;
    };
    t.sortAtoZ(0);
    EXPECT_EQ(column(0), (std::vector<std::string>{"", "10", "9", "B", "a", "a", "b"}));
    EXPECT_EQ(column(1), (std::vector<std::string>{"6", "4", "5", "2", "3", "7", "1"}));
    const std::shared_ptr<const CSVDatabaseCpp::Records> before = t.snapshot();
    t.sortZtoA(0);
    EXPECT_EQ(column(1), (std::vector<std::string>{"1", "7", "3", "2", "5", "4", "6"}));
    // A reader's snapshot keeps the order its run began with.
    EXPECT_EQ(before->cell(0, 1), "6");
    EXPECT_EQ(before->cell(6, 1), "1");
    // The ordering itself: bytes as unsigned values, a prefix first, equal
    // texts by their position before the sort.
    using Key = std::pair<std::string_view, int32_t>;
    const struct {
        Key a, b;
        bool before;
    } orderCases[] = {
        {{"B", 9}, {"a", 0}, true},        {{"10", 0}, {"9", 0}, true},  {{"ab", 5}, {"abc", 0}, true},
        {{"x", 1}, {"x", 2}, true},        {{"x", 2}, {"x", 1}, false},  {{"x", 1}, {"x", 1}, false},
        {{"\xC3\xA9", 0}, {"z", 9}, false}, {{"", 7}, {"0", 0}, true},
    };
    for (const auto& c : orderCases)
        EXPECT_EQ(CSVDatabaseCpp::equalValue(c.a, c.b), c.before) << c.a.first << " " << c.b.first;
    t.sortAtoZ(5);  // outside the table: nothing moves
    EXPECT_EQ(t.data(0, 1), "1");
}

TEST(CSVDatabaseCppTest, SearchRunsForwardOverTheGivenRows) {
    CSVDatabaseCpp t;
    for (const char* l : {"ab,x", "AB,xABy", ",\xC3\x89t\xC3\xA9", "q,r,s,t", "u,v,w,ab"}) t.tableContentsRead(l, ",");
    t.tableContentsDeploy(false);
    struct Case {
        const char* text;
        int32_t startRow, endRow, startCol;
        bool whole, matchCase;
        bool found;
        int32_t row, col;
    };
    const Case cases[] = {
        {"ab", 0, 4, 0, false, false, true, 0, 0},
        {"ab", 0, 4, 1, false, false, true, 1, 0},  // later rows start at column 0
        {"ab", 1, 4, 1, false, false, true, 1, 1},  // xABy
        {"ab", 1, 4, 1, false, true, true, 4, 3},
        {"ab", 1, 4, 1, true, false, true, 4, 3},  // whole field passes xABy by
        {"ab", 1, 4, 0, true, false, true, 1, 0},  // AB
        {"\xC3\xA9", 0, 4, 0, false, false, true, 2, 1},
        {"\xC3\x89T\xC3\x89", 0, 4, 0, false, false, false, 0, 0},  // é is not folded to É
        {"s", 2, 4, 3, false, false, true, 3, 2},  // row 2 from column 3, then row 3 from column 0
        {"x", 2, 4, 0, false, false, false, 0, 0},  // rows above the start are never visited
        {"", 2, 4, 0, false, false, true, 2, 1},                    // empty text: first non-empty cell
        {"", 0, 4, 0, true, false, false, 0, 0},
        {"ab", 3, 2, 0, false, false, false, 0, 0},
        {"ab", 0, 4, 9, false, false, true, 1, 0},  // a start column past the table skips the first row
    };
    for (const Case& c : cases) {
        int32_t row = -7, col = -7;
        const bool found = t.searchCell(c.text, c.startRow, c.endRow, c.startCol, c.whole, c.matchCase, row, col);
        EXPECT_EQ(found, c.found) << c.text << " from " << c.startRow << "," << c.startCol;
        if (found) {
            EXPECT_EQ(std::make_pair(row, col), std::make_pair(c.row, c.col)) << c.text;
        } else {
            EXPECT_EQ(std::make_pair(row, col), std::make_pair(-7, -7));
        }
    }
}

TEST(CSVDatabaseCppTest, HolderConvertsAtItsEdges) {
    CSVDatabaseObjCpp h;
    EXPECT_TRUE(h.tableContentsRead(QStringLiteral("\u00E9,b"), QStringLiteral(",")));
    EXPECT_FALSE(h.tableContentsRead(QString(QChar(0xD800)) + QStringLiteral(",x"), QStringLiteral(",")));
    EXPECT_TRUE(h.tableContentsRead(QStringLiteral("c") + QChar(0) + QStringLiteral(",lost"), QStringLiteral(",")));
    EXPECT_EQ(h.tableContentsDeploy(false), 2);
    EXPECT_EQ(h.numberOfRows(), 2);
    EXPECT_EQ(h.rowArray(0, 0), QStringLiteral("\u00E9"));
    EXPECT_EQ(h.rowArray(1, 0), QStringLiteral("c"));
    EXPECT_EQ(h.rowArray(1, 1), QString());
    int32_t r = 0, c = 0;
    EXPECT_TRUE(h.searchCell(QStringLiteral("B"), 0, 1, 0, true, false, r, c));
    EXPECT_EQ(c, 1);
    EXPECT_FALSE(CSVDatabaseObjCpp::fromUtf8("\xC3"));
}
