// The database link: its element, its setters and the merge word.
#include "DocumentTestSupport.h"
#include "document/DBMerge.h"
#include "package/NgxCtrl.h"

#include <gtest/gtest.h>

#include <libxml/parser.h>

#include <string>
#include <utility>
#include <vector>

using namespace ngxcore;

namespace {

// A database element parsed into a context, read into a fresh link.
struct ReadLink {
    CNgxCtrl ctx{nullptr, 8};
    CDBMerge link;
    explicit ReadLink(const std::string& inner, const std::string& attributes = "") {
        const std::string text = std::string("<nx:document xmlns:nx=\"") +
                                 CNgxCtrl::kURIs[CNgxCtrl::NS_MAIN] + "\" xmlns:database=\"" +
                                 CNgxCtrl::kURIs[CNgxCtrl::NS_DATABASE] +
                                 "\"><database:database databasePath=\"/d.csv\" " + attributes + ">" + inner +
                                 "</database:database></nx:document>";
        EXPECT_TRUE(ctx.LoadBuffer(text.c_str(), static_cast<uint32_t>(text.size())));
        link.SerializeXML(ctx, ctx.GetDocNode(), false);
    }
};

std::list<int32_t> Widths(const char* attribute) {
    ReadLink r("", std::string("cellWidths=\"") + attribute + "\"");
    return r.link.GetDBCellWidths();
}

}  // namespace

TEST(DBMerge, ElementEdgeCases) {
    {  // a path but no merge list: the link counts as empty
        ReadLink r("");
        EXPECT_EQ(r.link.GetDBName(), u"/d.csv");
        EXPECT_TRUE(r.link.IsEmpty());
    }
    {  // the last dbMergeFieldStyles wins; a style without fieldName takes its name
        ReadLink r(
            "<database:dbMergeFieldStyles><database:dbMergeFieldStyle "
            "name=\"A\"/></database:dbMergeFieldStyles>"
            "<database:dbMergeFieldStyles><database:dbMergeFieldStyle "
            "name=\"B\"/></database:dbMergeFieldStyles>");
        const auto styles = r.link.GetDBMergeField();
        ASSERT_EQ(styles.size(), 1u);
        EXPECT_EQ(styles.front().name, u"B");
        EXPECT_EQ(styles.front().fieldName, u"B");
        EXPECT_EQ(r.link.m_lstMergeList.front().m_lstField.front()->m_nRefCount, 2);
    }
    {  // two tables give two controls; only the first one's entries are the fields
        ReadLink r(
            "<database:dbTables><database:dbTable name=\"t1\"><database:dbField "
            "fieldName=\"F\"/></database:dbTable>"
            "<database:dbTable name=\"t2\"><database:dbField fieldName=\"G\" joinedField=\"true\"/>"
            "</database:dbTable></database:dbTables>");
        EXPECT_EQ(r.link.m_Joint.m_lstJointCtl.size(), 2u);
        const auto fields = r.link.GetDBField();
        ASSERT_EQ(fields.size(), 1u);
        EXPECT_EQ(fields.front().fieldName, u"F");
        EXPECT_FALSE(fields.front().joinedField);
        EXPECT_TRUE(fields.front().removeEmptyLine);
    }
    {  // an SQL-server link never reads "readonly"
        ReadLink r("", "type=\"SQLSERVER\" readonly=\"false\" serverName=\"srv\"");
        EXPECT_TRUE(r.link.m_bReadOnly);
        EXPECT_TRUE(r.link.m_bServerName);
    }
    const struct {
        const char* text;
        std::list<int32_t> widths;
    } widths[] = {{"", {0}}, {"100  200", {100, 0, 200}}, {"100 ", {100, 0}}, {"7 8 9", {7, 8, 9}}};
    for (const auto& w : widths) EXPECT_EQ(Widths(w.text), w.widths) << w.text;
}

// A damaged or hostile label may list a great many fields and widths: each
// comes back, in order, and the last of them too.
TEST(DBMerge, ALinkOfManyFieldsReadsWhole) {
    constexpr int kMany = 100000;
    std::string styles = "<database:dbMergeFieldStyles>", tables = "<database:dbTables><database:dbTable>";
    for (int i = 0; i < kMany; ++i) {
        const std::string n = std::to_string(i);
        styles += "<database:dbMergeFieldStyle name=\"m" + n + "\"/>";
        tables += "<database:dbField fieldName=\"f" + n + "\"/>";
    }
    styles += "</database:dbMergeFieldStyles>";
    tables += "</database:dbTable></database:dbTables>";
    const std::string widths = "cellWidths=\"" + std::string(kMany - 1, ' ') + "5\"";
    ReadLink r(styles + tables, widths);
    const auto fields = r.link.GetDBField();
    const auto merged = r.link.GetDBMergeField();
    const auto cells = r.link.GetDBCellWidths();
    ASSERT_EQ(fields.size(), size_t(kMany));
    EXPECT_EQ(fields.back().fieldName, u"f99999");
    ASSERT_EQ(merged.size(), size_t(kMany));
    EXPECT_EQ(merged.back().name, u"m99999");
    ASSERT_EQ(cells.size(), size_t(kMany));
    EXPECT_EQ(cells.back(), 5);
}

TEST(DBMerge, SettersKeepTheLinkConsistent) {
    CDBMerge link;
    link.SetDBName(u"/a.csv");
    link.SetDBField({{u"Name", false, true}, {u"Label", true, false}});
    EXPECT_FALSE(
        link.SetDBMergeField({{u"n", u"Name", false}, {u"x", u"Label", false}}));  // joined listed as plain
    EXPECT_EQ(link.GetDBMergeField().size(), 1u);
    EXPECT_TRUE(link.HasMergeField(u"n"));
    link.SetDBName(u"/a.csv");  // the same database keeps the merge fields
    EXPECT_TRUE(link.HasMergeField(u"n"));
    EXPECT_TRUE(link.SetDBCellWidths({50, 60, 70}));
    EXPECT_EQ(link.GetDBCellWidths(), std::list<int32_t>{50});  // one width per plain field
    link.SetDBName(u"/b.csv");                                  // another database drops fields and controls
    EXPECT_FALSE(link.HasMergeField(u"n"));
    EXPECT_TRUE(link.GetDBField().empty());
    EXPECT_FALSE(link.SetDBCellWidths({1}));
    EXPECT_TRUE(link.GetDBCellWidths().empty());
    link.SetDBName(u"");
    EXPECT_TRUE(link.IsEmpty());

    // A column and a joined field of one name are two fields, each with its
    // merge field; a second style on the same field adds none.
    link.SetDBName(u"/c.csv");
    link.SetDBField({{u"Name", false, false}, {u"Name", true, false}});
    EXPECT_TRUE(
        link.SetDBMergeField({{u"Name", u"Name", false}, {u"Name_", u"Name", true}, {u"n", u"Name", true}}));
    std::vector<std::pair<std::u16string, bool>> kept;
    for (const auto& s : link.GetDBMergeField()) kept.emplace_back(s.name, s.joinedField);
    EXPECT_EQ(kept, (std::vector<std::pair<std::u16string, bool>>{{u"Name", false}, {u"Name_", true}}));

    CDBMergeField f;
    f.m_nRefCount = 1;
    EXPECT_EQ(f.Detach(), 1);
    f.m_nRefCount = 0;
    EXPECT_EQ(f.Detach(), 1);
}

TEST(MergeTarget, EachSetterStaysInItsField) {
    const struct {
        uint32_t word;
        int type, merge, data;
        uint32_t expected;
    } cases[] = {
        {0x00050000u, -1, 2, -1, 0x00020000u},
        {0, 1, 0x1FF, 0x10001, 0x01FF0001u},  // out of range: masked, never carried
        {0x12345678u, 0x1AB, -1, -1, 0xAB345678u},
        {0, -1, -1, -1, 0},
    };
    for (const auto& c : cases) {
        uint32_t w = c.word;
        if (c.type >= 0) w = CMergeTarget::SetTargetType(w, c.type);
        if (c.merge >= 0) w = CMergeTarget::SetMergeType(w, c.merge);
        if (c.data >= 0) w = CMergeTarget::SetMergeData(w, c.data);
        EXPECT_EQ(w, c.expected);
    }
    EXPECT_EQ(CMergeTarget::GetTargetType(0xFF000000u), 255);
    EXPECT_EQ(CMergeTarget::GetMergeType(0x00FF0000u), 255);
    EXPECT_EQ(CMergeTarget::GetMergeData(0x0000FFFFu), 65535);
}
