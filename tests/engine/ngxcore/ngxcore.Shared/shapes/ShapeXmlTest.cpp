// A label body with every shape kind, a nested group and a frame of each
// category: it passes xmllint, and reading and writing it again gives the
// same canonical XML.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "objects/NxObjList.h"
#include "package/NgxCtrl.h"
#include "shapes/FrameObj.h"
#include "shapes/GrpObj.h"
#include "shapes/PolyObj.h"
#include "shapes/RectObj.h"

namespace ngxcore {
namespace {

// Error output is merged into the result, so a caller can take an empty string as a run without
// complaints. The exit status is not passed on. A failed popen returns text, which makes a
// comparison with "" fail.
std::string Shell(const std::string& command) {
    std::string out;
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen((command + " 2>&1").c_str(), "r"), pclose);
    if (!pipe) return "popen failed";
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe.get())) > 0) out.append(buffer, n);
    return out;
}

// The list stores raw pointers, so this type takes over whatever is pushed into it and deletes it
// at the end, also when an assertion leaves the test early.
struct OwnedList : CNxObjList {
    ~OwnedList() override {
        for (CNxObj* o : *this) delete o;
    }
};

// Writes the list as the body of a fresh document into the file.
void WriteLabel(CNxObjList& list, const std::string& path) {
    CNgxCtrl ctx(nullptr, 0);
    // A failed ASSERT leaves only this helper; the calling test carries on and then fails on the
    // file's content.
    ASSERT_TRUE(ctx.InitXMLPaser(0));
    ctx.CreateXML("document");
    xmlNodePtr body = ctx.CreateBodyNode();
    ASSERT_NE(body, nullptr);
    list.SerializeXML(ctx, body, true);
    uint32_t length = 0;
    char* text = ctx.SaveBuffer(&length);
    ASSERT_NE(text, nullptr);
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // another process reads it. The buffer belongs to the caller and is freed only after the
    // write.
    std::ofstream(path, std::ios::binary).write(text, length);
    std::free(text);
}

TEST(ShapeXml, EveryKindRoundTripsCanonically) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "nuvex-shapes-xml";
    std::filesystem::create_directories(dir);
    const std::string first = (dir / "label.xml").string(), second = (dir / "again.xml").string();

    // The order matters to the checks after reading: rectangles are at 0 to 2, the polygon at 3,
    // polyline and line at 4 and 5, the outer group at 6, and the frames follow.
    OwnedList list;
    for (auto shape : {IRectObj::RECTANGLE, IRectObj::ROUNDRECTANGLE, IRectObj::ELLIPSE}) {
        auto* r = new CRectObj(CRect(100, 100, 500, 300));
        r->SetShape(shape);
        list.push_back(r);
    }
    for (auto shape : {IPolyObj::POLYGON, IPolyObj::POLYLINE, IPolyObj::LINE}) {
        auto* p = new CPolyObj(CRect(0, 0, 100, 100), shape);
        p->AddPoint(tagPOINT{10, 10}, false);
        p->AddPoint(tagPOINT{90, 40}, false);
        if (shape != IPolyObj::LINE) p->AddPoint(tagPOINT{50, 90}, false);
        if (shape == IPolyObj::POLYGON)
            p->MoveTo(CRect(0, 0, 300, 200));  // reference and object rectangles differ
        if (shape != IPolyObj::POLYGON) p->m_nArrowEnd = 19;
        list.push_back(p);
    }
    auto* inner = new CGrpObj();
    inner->Add(new CRectObj(CRect(0, 0, 50, 50)));
    inner->Add(new CRectObj(CRect(60, 0, 90, 50)));
    auto* outer = new CGrpObj();
    // The inner group goes in first, which is why the check below looks for it at the front of the
    // outer group's two objects.
    outer->Add(inner);
    outer->Add(new CRectObj(CRect(0, 100, 40, 140)));
    list.push_back(outer);
    for (int category = THIN; category <= SPECIAL3; ++category) {
        auto* f = new CFrameObj(CRect(0, 0, 1440, 720));
        f->m_nCategory = category;
        f->m_nStyle = 3;
        list.push_back(f);
    }
    WriteLabel(list, first);
    EXPECT_EQ(Shell("xmllint --noout '" + first + "'"), "");
    const std::string text = Shell("cat '" + first + "'");
    // Points are written in points at ten units each, so (10, 10) and (90, 40) become 1pt,1pt
    // 9pt,4pt. The closing quote in the pattern rules out the polygon and polyline, which have a
    // third point.
    EXPECT_NE(text.find("points=\"1pt,1pt 9pt,4pt\""), std::string::npos) << "the line's points";

    CNgxCtrl reader(nullptr, 0);
    ASSERT_TRUE(reader.LoadBuffer(text.c_str(), uint32_t(text.size())));
    xmlNodePtr body = nullptr;
    for (xmlNodePtr c = reader.GetDocNode()->children; c; c = c->next)
        if (c->type == XML_ELEMENT_NODE && std::string(reinterpret_cast<const char*>(c->name)) == "body")
            body = c;
    ASSERT_NE(body, nullptr);
    OwnedList back;
    back.SerializeXML(reader, body, false);
    // This has to stop the test on a mismatch, since the fixed positions 6 and 3 below would
    // otherwise step past the end of a shorter list.
    ASSERT_EQ(back.size(), list.size());
    auto* group = dynamic_cast<CGrpObj*>(*std::next(back.begin(), 6));
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->m_objects.size(), 2u);
    EXPECT_NE(dynamic_cast<CGrpObj*>(group->m_objects.front()), nullptr) << "the nested group";
    auto* polygon = dynamic_cast<CPolyObj*>(*std::next(back.begin(), 3));
    ASSERT_NE(polygon, nullptr);
    EXPECT_NE(polygon->m_rcOrg, polygon->m_rect) << "both rectangles are kept";

    WriteLabel(back, second);
    // The canonical form evens out differences such as attribute order, so only the content is
    // compared. Two empty outputs would also be equal, hence the check that the first has text.
    const std::string a = Shell("xmllint --c14n '" + first + "'"),
                      b = Shell("xmllint --c14n '" + second + "'");
    EXPECT_FALSE(a.empty());
    EXPECT_EQ(a, b);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace ngxcore
