// The "cable:cable" element: what a saved package holds (xmllint, Python's
// zipfile), identical second saves for every type, the checks applied to
// the records read, and files whose counts and lists do not fit.
#include <gtest/gtest.h>
#include <libxml/tree.h>

#include <string>
#include <utility>
#include <vector>

#include "../table/TableTestSupport.h"
#include "CableTestSupport.h"
#include "document/LayoutPage.h"
#include "document/Ngx.h"

namespace ngxcore {
namespace {

using document_test::Shell;
using document_test::Unpack;
using document_test::XPath;

// Whole packages go through SaveTwice, single labels through Written and Read. Dump gives a label
// a file of its own, because xmllint works on files and not on nodes in memory.
class CableXml : public cable_test::CableTest {
protected:
    document_test::TempFolder tmp;

    // Saves the document, loads the package into a new one and saves that;
    // gives the first label.xml and fills second with the second one.
    std::string SaveTwice(const std::string& name, std::string& second, std::unique_ptr<Ngx>& again) {
        const std::string first = tmp / (name + "1.ngx").c_str();
        EXPECT_TRUE(doc->saveNgx(first));
        EXPECT_EQ(Unpack(first, tmp / (name + "1").c_str()), "None\n");
        again = NewDocument();
        EXPECT_TRUE(again->loadNgx(first, INgx::SerializePlain));
        const std::string next = tmp / (name + "2.ngx").c_str();
        EXPECT_TRUE(again->saveNgx(next));
        EXPECT_EQ(Unpack(next, tmp / (name + "2").c_str()), "None\n");
        // Both results are paths of the unpacked files, not their contents, so they stay usable
        // only while the temporary folder exists.
        second = tmp / (name + "2/label.xml").c_str();
        return tmp / (name + "1/label.xml").c_str();
    }
    // A label written under the body, for reading back after edits of its XML.
    xmlNodePtr Written(CCableObj& label) {
        // Each call adds a new element under the shared body, so earlier ones stay valid and can
        // be compared with later ones.
        xmlNodePtr node = ctrl.CreateNode("cable:cable", body);
        label.SerializeXML(ctrl, node, true);
        return node;
    }
    // Looks at direct children only and gives the first match. A null node gives null, so calls
    // can be nested without a check between them. The name is compared without its prefix, which
    // libxml2 keeps apart from the name.
    static xmlNodePtr Child(xmlNodePtr node, const char* name) {
        for (xmlNodePtr c = node ? node->children : nullptr; c; c = c->next)
            if (c->type == XML_ELEMENT_NODE && std::string(reinterpret_cast<const char*>(c->name)) == name) return c;
        return nullptr;
    }
    // The label's element alone in a document of its own, saved to a file.
    std::string Dump(CCableObj& label, const std::string& name) {
        // The XML document belongs to this local controller, so the file has to be written before
        // the function returns.
        CNgxCtrl own(doc.get(), 0);
        if (!own.InitXMLPaser(0)) return "";
        own.CreateXML("document");
        xmlNodePtr node = own.CreateNode("cable:cable", own.CreateBodyNode());
        label.SerializeXML(own, node, true);
        const std::string path = tmp / name.c_str();
        xmlSaveFile(path.c_str(), node->doc);
        return path;
    }
    // Unlike Make, this never calls InitCable: grid, cells and texts the tests see come from
    // SerializeXML alone. The root is set first, as Make sets it before its layout.
    std::unique_ptr<CCableObj> Read(xmlNodePtr node) {
        auto label = std::make_unique<CCableObj>();
        label->SetRoot(doc.get());
        label->SerializeXML(ctrl, node, false);
        return label;
    }
};

TEST_F(CableXml, PatchPanelElementHoldsItsChildrenInOrder) {
    auto label = Make(PATCHPANEL, CRect(720, 720, 3720, 1220));
    // The page receives the raw pointer given up by release, so the test must not delete the label
    // itself.
    doc->GetCurrentPage()->Add(label.release(), nullptr);
    std::unique_ptr<Ngx> again;
    std::string second;
    const std::string file = SaveTwice("patch", second, again);
    EXPECT_EQ(Shell("xmllint --noout '" + file + "'"), "");
    // Matching on local-name() avoids having to register the cable prefix with the XPath
    // evaluator.
    const std::string cable = "//*[local-name()='cable']";
    EXPECT_EQ(XPath(file, "count(" + cable + ")"), "1");
    const char* order[] = {"objectStyle", "cableStyle", "gridPosition", "patchpanel", "cells"};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(XPath(file, "local-name(" + cable + "/*[" + std::to_string(i + 1) + "])"), order[i]);
    // XPath counts from 1, hence the i + 1 above. The total of 5 completes the order check, since
    // a sixth child at the end would pass the loop unnoticed.
    EXPECT_EQ(XPath(file, "count(" + cable + "/*)"), "5");
    EXPECT_EQ(XPath(file, "count(" + cable + "/*[local-name()='tableStyle'])"), "0");
    EXPECT_EQ(XPath(file, "string(" + cable + "/*[local-name()='cableStyle']/@cableType)"), "PATCHPANEL");
    // The file holds points and the label tenths of a point, so the 425 of a block is written as
    // 42.5pt.
    EXPECT_EQ(XPath(file, "string(" + cable + "/*[local-name()='patchpanel']/@blocklength)"), "42.5pt");
    EXPECT_EQ(XPath(file, "count(" + cable + "//*[local-name()='cell'])"), "4");
    // The canonical form sorts attributes and evens out the way tags are written, so the
    // comparison is about content and not about the writer's formatting.
    EXPECT_EQ(Shell("xmllint --c14n '" + second + "'"), Shell("xmllint --c14n '" + file + "'"));
}

// The parameter is the number of the label type, used both as m_LabelType and as the index of its
// record.
class CableTypeXml : public CableXml, public ::testing::WithParamInterface<uint32_t> {};

// The label is dumped as laid out, after one reading and after two. The first pair shows that
// nothing is lost on loading, the second that loading a loaded label changes nothing more.
TEST_P(CableTypeXml, ReadsBackToTheSameElement) {
    {
        const uint32_t type = GetParam();
        auto label = Make(type, CRect(720, 720, 3720, 1720));
        const std::string name = "type" + std::to_string(type);
        const std::string first = Dump(*label, name + "a.xml");
        auto back = Read(Written(*label));
        EXPECT_EQ(back->m_LabelType, type);
        EXPECT_EQ(back->m_TableSize, label->m_TableSize);
        EXPECT_EQ(cable_test::Values(back->m_XGrid), cable_test::Values(label->m_XGrid));
        // The data pointer has to lead into the record of the label just read, not merely to a
        // record of the right type in some other object.
        EXPECT_EQ(back->m_pCableData, back->Record(type));
        EXPECT_EQ(back->m_rect, label->m_rect);
        // The backup lists must not keep cells from the reading, or a later change of the label
        // could bring them back.
        for (auto& list : back->m_CellBackups) EXPECT_TRUE(list.empty());
        const std::string second = Dump(*back, name + "b.xml");
        auto third = Read(Written(*back));
        const std::string fourth = Dump(*third, name + "c.xml");
        // One shell call returns all three texts, with a line of @@ between them to cut them
        // apart.
        const std::string all = Shell("xmllint --c14n '" + first + "'; echo '@@'; xmllint --c14n '" + second +
                                      "'; echo '@@'; xmllint --c14n '" + fourth + "'");
        const size_t a = all.find("@@\n"), b = all.find("@@\n", a + 3);
        // This covers a missing first separator too: npos + 3 wraps round to 2, and the search
        // from there finds nothing either.
        ASSERT_NE(b, std::string::npos) << all;
        const std::string c1 = all.substr(0, a), c2 = all.substr(a + 3, b - a - 3), c3 = all.substr(b + 3);
        // Without this check three empty outputs, as from a failing xmllint, would count as equal.
        EXPECT_NE(c1.find("cable:cableStyle"), std::string::npos);
        EXPECT_EQ(c2, c1) << "the first reload";
        EXPECT_EQ(c3, c2);
    }
}

// A stored rectangle whose right or bottom edge lies past the 32-bit range
// (each of its lengths is read within it) stays where it was stored, its cell
// objects keep their places in it, and the sizes kept for the other types
// start at its corner.
TEST_P(CableTypeXml, RectangleWithAnEdgePastThe32BitRangeReadsBackAsStored) {
    const uint32_t type = GetParam();
    for (int angle : {0, 90}) {
        auto label = Make(type, CRect(720, 720, 3720, 1720));
        label->Rotate(angle);
        xmlNodePtr node = Written(*label);
        xmlNodePtr style = Child(node, "objectStyle");
        ASSERT_NE(style, nullptr);
        // The label read at its ordinary place is the reference for the shifts and for the places
        // of the cell objects.
        const auto near = Read(node);
        // INT32_MAX is 2147483647, so a corner at 2147483600 leaves 47 units before the limit. The
        // label is far larger, which puts its right edge, its bottom edge or both past the limit
        // while the corner still fits.
        for (auto [left, top] : {std::pair{int64_t(2147483600), int64_t(720)},
                                 std::pair{int64_t(720), int64_t(2147483600)},
                                 std::pair{int64_t(INT32_MAX), int64_t(INT32_MAX)}}) {
            SCOPED_TRACE(std::to_string(left) + ", " + std::to_string(top) + " at " + std::to_string(angle));
            // The sums are made in 64 bits; in 32 bits the right and bottom edges expected below
            // would overflow.
            const int64_t dx = left - near->m_rect.left, dy = top - near->m_rect.top;
            table_test::ShiftObjects(ctrl, node, dx, dy);
            const auto far = Read(node);
            const int64_t right = near->m_rect.right + dx, bottom = near->m_rect.bottom + dy;
            const CRect stored(tagRECT{left, top, right, bottom});
            EXPECT_EQ(far->m_rect, stored);
            EXPECT_EQ(table_test::CellObjectPlaces(*far), table_test::CellObjectPlaces(*near));
            // The types not in use get a default size at the label's corner, 1417 for the
            // faceplate and 5669 for the punch down block. It runs across the label when upright
            // and down it when turned by 90, while the other direction takes the label's own edge.
            const CRect plate(angle ? tagRECT{left, top, right, top + 1417} : tagRECT{left, top, left + 1417, bottom});
            const CRect punch(angle ? tagRECT{left, top, right, top + 5669} : tagRECT{left, top, left + 5669, bottom});
            // The type in use keeps the stored rectangle itself instead of the default size.
            EXPECT_EQ(far->m_Records.m_FacePlate.m_SavedRect, type == FACEPLATE ? stored : plate);
            EXPECT_EQ(far->m_Records.m_PunchDown.m_SavedRect, type == PUNCHDOWN ? stored : punch);
            // The style node still holds the shifted values here, so the written text is compared
            // with exactly what was read.
            xmlNodePtr again = Child(Written(*far), "objectStyle");
            for (const char* name : {"x", "y", "width", "height"})
                EXPECT_EQ(ctrl.GetAttributeString(name, again, u""), ctrl.GetAttributeString(name, style, u""))
                    << name;
            // Shifting back restores the element, as each position is reckoned from the unshifted
            // one.
            table_test::ShiftObjects(ctrl, node, -dx, -dy);
        }
    }
}

// Range leaves out its end, so the types run from 0 to kCableTypeCount - 1 and a further type is
// covered once the count grows.
INSTANTIATE_TEST_SUITE_P(EveryType, CableTypeXml, ::testing::Range(0u, kCableTypeCount));

TEST_F(CableXml, RecordsReadWithTheirChecks) {
    xmlNodePtr parent = ctrl.CreateNode("cable:cable", body);
    CCableRecords written;
    written.m_CableWrap.m_UnitOfMeasure = CCableWrapData::COAX;
    for (uint32_t type = 0; type < kCableTypeCount; ++type) written.Record(type)->SerializeXML(ctrl, parent, true);
    // The gauge is written only for a unit that uses it, and the unit here is COAX.
    EXPECT_EQ(Attr(Child(parent, "cablewrap"), "awg"), "(absent)");
    // A fresh record writes 169, while a missing attribute is read as 170 in the cases below; the
    // two defaults are separate values.
    EXPECT_EQ(Attr(Child(parent, "cablewrap"), "diameter"), "16.9pt");

    // A count out of range falls back to the default of its type and not to the nearest limit: 51
    // patch panel blocks read as 4, not as 50. The members are read as int64_t so that signed and
    // unsigned ones share one column.
    struct Case {
        const char* element;
        const char* attribute;
        const char* value;
        std::function<int64_t(CCableRecords&)> read;
        int64_t expected;
    } cases[] = {
        {"faceplate", "blocknumber", "0", [](CCableRecords& r) { return r.m_FacePlate.m_BlockNumber; }, 1},
        {"faceplate", "blocknumber", "6", [](CCableRecords& r) { return r.m_FacePlate.m_BlockNumber; }, 1},
        {"faceplate", "blocknumber", "5", [](CCableRecords& r) { return r.m_FacePlate.m_BlockNumber; }, 5},
        {"patchpanel", "blocknumber", "51", [](CCableRecords& r) { return r.m_Patchpanel.m_BlockNumber; }, 4},
        {"patchpanel", "blocknumber", "50", [](CCableRecords& r) { return r.m_Patchpanel.m_BlockNumber; }, 50},
        {"punchdown", "blockType", "0", [](CCableRecords& r) { return r.m_PunchDown.m_BlockType; }, 0},
        {"punchdown", "blockType", "6", [](CCableRecords& r) { return r.m_PunchDown.m_BlockType; }, 4},
        {"punchdown", "blockType", "-1", [](CCableRecords& r) { return r.m_PunchDown.m_BlockType; }, 4},
        {"cablewrap", "repeat", "1", [](CCableRecords& r) { return r.m_CableWrap.m_bRepeat; }, 0},
        {"cablewrap", "repeat", "3", [](CCableRecords& r) { return r.m_CableWrap.m_bRepeat; }, 1},
        // The count is kept as it stands; only the columns made of it are bounded.
        {"cablewrap", "repeat", "1000000", [](CCableRecords& r) { return r.m_CableWrap.m_Repeat; }, 1000000},
        {"cablewrap", "repeat", "-7", [](CCableRecords& r) { return r.m_CableWrap.m_Repeat; }, -7},
        {"cablewrap", "repeat", "-7", [](CCableRecords& r) { return r.m_CableWrap.m_bRepeat; }, 0},
        {"cablewrap", "awg", "AWG12", [](CCableRecords& r) { return r.m_CableWrap.m_AWG; }, CCableWrapData::AWG0},
        {"cablewrap", "diameter", "(absent)", [](CCableRecords& r) { return r.m_CableWrap.m_Diameter; }, 170},
        {"cableflag", "flagLength", "(absent)", [](CCableRecords& r) { return r.m_CableFlag.m_FlagLength; }, 864},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.element) + " " + c.attribute + " " + c.value);
        xmlNodePtr element = Child(parent, c.element);
        ASSERT_NE(element, nullptr);
        // xmlGetProp returns a copy that has to be freed, or null where the attribute is absent,
        // as awg is in this element.
        xmlChar* kept = xmlGetProp(element, BAD_CAST c.attribute);
        if (std::string(c.value) == "(absent)")
            xmlUnsetProp(element, BAD_CAST c.attribute);
        else
            xmlSetProp(element, BAD_CAST c.attribute, BAD_CAST c.value);
        CCableRecords r;
        // The gauge is set before reading, so the AWG12 case shows that this value is still there
        // afterwards.
        r.m_CableWrap.m_AWG = CCableWrapData::AWG0;
        // All records read from the same parent, each finding its own child, so a changed
        // attribute meets the same neighbours as in a real file.
        for (uint32_t type = 0; type < kCableTypeCount; ++type) r.Record(type)->SerializeXML(ctrl, parent, false);
        // The repeat attribute feeds two members: m_Repeat takes the number, m_bRepeat only
        // whether it is above 1. So 3 sets the flag, while 1 and -7 leave it off.
        EXPECT_EQ(c.read(r), c.expected);
        if (kept) {
            xmlSetProp(element, BAD_CAST c.attribute, kept);
            xmlFree(kept);
        }
    }

    // The first and last values lie outside 10 to 95 and each becomes 10 on its own, where
    // UpdateMultipliers refuses the whole array.
    xmlSetProp(Child(parent, "patchpanel"), BAD_CAST "multipliers", BAD_CAST "5 10 95 96");
    CCablePatchpanelData panel;
    // This entry lies beyond the four in the list. It has to return to 10, which shows that the
    // reading resets all 50 and not just those it finds.
    panel.m_Multipliers[10] = 30;
    panel.SerializeXML(ctrl, parent, false);
    const std::vector<int32_t> got(panel.m_Multipliers, panel.m_Multipliers + 50);
    std::vector<int32_t> want(50, 10);
    want[2] = 95;
    EXPECT_EQ(got, want);

    // A missing element leaves the record as it was.
    xmlNodePtr empty = ctrl.CreateNode("cable:cable", body);
    CCablePunchDownData punch;
    punch.m_StartValue = 17;
    punch.SerializeXML(ctrl, empty, false);
    EXPECT_EQ(punch.m_StartValue, 17u);
}

// A cable flag's record holds "default" for its length until a layout
// turns it into 864: it is written as the signed length it is and reads back
// as the default, which the layout still turns into 864.
TEST_F(CableXml, DefaultFlagLengthReadsBackAsTheDefault) {
    xmlNodePtr parent = ctrl.CreateNode("cable:cable", body);
    CCableFlagData flag;
    flag.LoadProfile();
    ASSERT_EQ(flag.m_FlagLength, CCableFlagData::kDefaultLength);
    flag.SerializeXML(ctrl, parent, true);
    // A unit is a tenth of a point, so -0.1pt is -1, which held unsigned is the largest 32-bit
    // value. Written unsigned, it would be a length no signed reader could take.
    EXPECT_EQ(Attr(Child(parent, "cableflag"), "flagLength"), "-0.1pt");
    EXPECT_EQ(flag.m_FlagLength, CCableFlagData::kDefaultLength) << "writing leaves the record as it was";
    CCableFlagData back;
    back.SerializeXML(ctrl, parent, false);
    EXPECT_EQ(back.m_FlagLength, CCableFlagData::kDefaultLength);

    // A flag label whose stored length is the default lays out at 864.
    auto label = Make(CABLEFLAG, CRect(0, 0, 3000, 600));
    xmlNodePtr node = Written(*label);
    xmlSetProp(Child(node, "cableflag"), BAD_CAST "flagLength", BAD_CAST "-0.1pt");
    auto read = Read(node);
    // Reading alone keeps the marker; the layout call is what replaces it with 864.
    read->UpdateFlagLength(read->m_Records.m_CableFlag.m_FlagLength);
    EXPECT_EQ(read->m_Records.m_CableFlag.m_FlagLength, 864u);
    // The width of the flag column is compared, because that is where the length becomes visible
    // in the grid.
    EXPECT_EQ(read->m_XGrid[1] - read->m_XGrid[0], label->m_XGrid[1] - label->m_XGrid[0]);
}

// The records hold their lengths unsigned, and a file may hold a negative
// one: read, it becomes a length past the signed range the reader gives. It
// is written back as the length that was read, so it reads back unchanged and
// the next save writes the same text.
TEST_F(CableXml, LengthsPastTheSignedRangeReadBackAsWritten) {
    using Member = std::function<uint32_t(CCableRecords&)>;
    // The expected values are the signed tenths seen as unsigned: -5pt is -50, or 4294967246. The
    // two ends are covered as well: -214748364.8pt is exactly -2147483648, and -3000000000pt is
    // held at that same limit, so both read as 0x80000000.
    struct Case {
        const char* element;
        const char* attribute;
        const char* value;
        uint32_t expected;
        Member member;
    } cases[] = {
        {"cableflag", "diameter", "-5pt", uint32_t(-50),
         [](CCableRecords& r) { return r.m_CableFlag.m_Diameter; }},
        {"cableflag", "flagLength", "-1pt", uint32_t(-10),
         [](CCableRecords& r) { return r.m_CableFlag.m_FlagLength; }},
        {"cableflag", "fontSize", "-0.2pt", uint32_t(-2),
         [](CCableRecords& r) { return r.m_CableFlag.m_FontSize; }},
        {"cablewrap", "diameter", "-0.1pt", 0xFFFFFFFFu,
         [](CCableRecords& r) { return r.m_CableWrap.m_Diameter; }},
        {"patchpanel", "blocklength", "-214748364.8pt", 0x80000000u,
         [](CCableRecords& r) { return r.m_Patchpanel.m_BlockLength; }},
        {"heatshrink", "fontSize", "-3000000000pt", 0x80000000u,
         [](CCableRecords& r) { return r.m_HeatShrink.m_FontSize; }},
        {"general", "fontSize", "214748364.7pt", 0x7FFFFFFFu,
         [](CCableRecords& r) { return r.m_General.m_FontSize; }},
    };
    // Every call makes a new element, so the edited one, the saved one and the last one exist side
    // by side.
    auto write = [&](CCableRecords& records) {
        xmlNodePtr node = ctrl.CreateNode("cable:cable", body);
        for (uint32_t type = 0; type < kCableTypeCount; ++type)
            records.Record(type)->SerializeXML(ctrl, node, true);
        return node;
    };
    auto read = [&](xmlNodePtr node, CCableRecords& records) {
        for (uint32_t type = 0; type < kCableTypeCount; ++type)
            records.Record(type)->SerializeXML(ctrl, node, false);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.element) + " " + c.attribute + " " + c.value);
        // The first set only supplies elements to edit. The second holds what the edited file
        // gives, the third what its saved form gives.
        CCableRecords written, first, second;
        xmlNodePtr file = write(written);
        xmlSetProp(Child(file, c.element), BAD_CAST c.attribute, BAD_CAST c.value);
        read(file, first);
        // The test stops here if the first reading is already off, since the round trip below
        // would then compare wrong values with each other.
        ASSERT_EQ(c.member(first), c.expected);
        xmlNodePtr saved = write(first);
        read(saved, second);
        EXPECT_EQ(c.member(second), c.expected);
        // Equal numbers are not enough: the text must settle too, or a file would change with each
        // save.
        EXPECT_EQ(Attr(Child(write(second), c.element), c.attribute),
                  Attr(Child(saved, c.element), c.attribute));
    }
}

TEST_F(CableXml, PunchDownReadKeepsItsFileTexts) {
    // Sequence and block type are set before the layout, so the cells are numbered by the time one
    // of them is overwritten.
    auto source = Make(PUNCHDOWN, CRect(0, 0, 5669, 600), [](CCableRecords& r) {
        r.m_PunchDown.m_SequenceType = CCablePunchDownData::HORIZONTAL;
        r.m_PunchDown.m_BlockType = 5;
    });
    // The horizontal sequence would put 2 here, so any renumbering on reading would wipe out this
    // text.
    TextAt(*source, 2, 1)->SetText(u"custom", false);
    auto back = Read(Written(*source));
    EXPECT_EQ(back->m_TableSize, CSize(5, 2));
    EXPECT_EQ(back->m_pen.m_nStyle, 0u);
    EXPECT_EQ(back->m_pen.m_width.x, 10);
    EXPECT_EQ(TextOf(*back, 2, 1), u"custom") << "not renumbered";
    // The type in use remembers the label's own rectangle, the faceplate its default width of
    // 1417.
    EXPECT_EQ(back->m_Records.m_PunchDown.m_SavedRect, back->m_rect);
    EXPECT_EQ(back->m_Records.m_FacePlate.m_SavedRect.Width(), 1417);
}

// As a table, a cable label stored between quarter turns reads at the
// quarter turn its angle lies in, each cell object in its own cell.
TEST_F(CableXml, AnglesBetweenQuarterTurnsReadAsAQuarterTurn) {
    for (uint32_t type : {uint32_t(CABLEFLAG), uint32_t(DIECUTFLAG), uint32_t(PATCHPANEL)}) {
        auto label = Make(type, CRect(720, 720, 3720, 1720));
        xmlNodePtr node = Written(*label);
        xmlNodePtr style = Child(node, "objectStyle");
        ASSERT_NE(style, nullptr);
        // The angle goes down to the quarter turn below it, not to the nearest: 45 gives 0 and 100
        // gives 90. The 270 is a quarter turn already and must pass unchanged.
        for (auto [stored, angle] : {std::pair{"45", 0}, std::pair{"100", 90}, std::pair{"270", 270}}) {
            SCOPED_TRACE(std::to_string(type) + " at " + stored);
            xmlSetProp(style, BAD_CAST "angle", BAD_CAST stored);
            auto back = Read(node);
            EXPECT_EQ(back->m_nAngle, angle);
            for (const auto& cell : back->m_CellList) {
                ASSERT_NE(cell->m_pObj, nullptr);
                // The centre of each object has to fall inside the cell that owns it. Objects
                // placed for another angle than the grid would land in a neighbouring cell or
                // outside the label.
                EXPECT_TRUE(back->GetCellPosition(*cell, CTableObj::Outside, nullptr)
                                .PtInRect(cell->m_pObj->m_rect.CenterPoint()))
                    << "cell (" << cell->m_Address.x << ", " << cell->m_Address.y << ")";
            }
        }
    }
}

TEST_F(CableXml, OversizedRepeatAndBrokenGridListsLoadConsistently) {
    auto wrap = Make(CABLEWRAP, CRect(0, 0, 2000, 600));
    xmlNodePtr node = Written(*wrap);
    // The record may keep this count, but the columns built from it stop at 100. Otherwise the
    // file could ask for a million cells.
    xmlSetProp(Child(node, "cablewrap"), BAD_CAST "repeat", BAD_CAST "1000000");
    auto back = Read(node);
    EXPECT_EQ(back->m_TableSize, CSize(100, 1));
    EXPECT_TRUE(back->m_XGrid.IsConsistent(100));
    EXPECT_EQ(back->GetCellCount(), 100);

    auto patch = Make(PATCHPANEL, CRect(0, 0, 3000, 500));
    xmlNodePtr patchNode = Written(*patch);
    xmlNodePtr grid = Child(patchNode, "gridPosition");
    // Four columns need five lines. The lists have too few, too many, five that run backwards from
    // 50 to 20, none, and one that is no length. The y list has four where a single row needs two.
    for (const char* x : {"0pt 10pt", "0pt 10pt 20pt 30pt 40pt 50pt 60pt", "0pt 50pt 20pt 60pt 70pt", "", "zz"}) {
        SCOPED_TRACE(x);
        xmlSetProp(grid, BAD_CAST "x", BAD_CAST x);
        xmlSetProp(grid, BAD_CAST "y", BAD_CAST "0pt 1pt 2pt 3pt");
        auto read = Read(patchNode);
        // The size comes from the record's block number and not from the lists, so it stays 4 by 1
        // whatever they hold.
        EXPECT_EQ(read->m_TableSize, CSize(4, 1));
        EXPECT_TRUE(read->m_XGrid.IsConsistent(4));
        EXPECT_TRUE(read->m_YGrid.IsConsistent(1));
        EXPECT_EQ(read->GetCellCount(), 4);
        // Setting a length afterwards shows that the repaired grid can still be worked with: four
        // blocks of 500 end at 2000.
        read->UpdateBlockLength(500);
        EXPECT_EQ(read->m_XGrid.back(), 2000);
    }
}

}  // namespace
}  // namespace ngxcore
