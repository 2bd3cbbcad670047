// Nothing a user made goes missing between saves: objects with an empty
// rectangle (lines, a text sized to nothing) and objects whose stored lengths
// are damaged come back from open, save and reopen.
#include "ApiTestSupport.h"
#include "../bridge/ShapeKindsLinked.h"
#include "Object/NCWPoly.h"
#include "Object/NCWRect.h"
#include "objects/NxObj.h"
#include "package/PackageZip.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <list>
#include <sstream>

using api_test::ApiTest;
using document_test::TempFolder;

namespace {

struct KeptObject {
    std::string kind;
    ngxcore::CRect rect;
    bool operator==(const KeptObject&) const = default;
};

std::ostream& operator<<(std::ostream& os, const KeptObject& o) {
    return os << o.kind << " (" << o.rect.left << ", " << o.rect.top << ", " << o.rect.right << ", "
              << o.rect.bottom << ")";
}

std::vector<KeptObject> KeptObjects(NCWNgx& doc) {
    std::vector<KeptObject> out;
    for (const auto& o : doc.sheet().objectManager().objectList()) {
        const auto* core = dynamic_cast<const ngxcore::CNxObj*>(o->coreObject());
        out.push_back({o->className(), core ? core->m_rect : ngxcore::CRect()});
    }
    return out;
}

// Rewrites label.xml inside a package through the package's own reader and writer.
bool EditLabelXml(const std::string& package, const TempFolder& tmp, const std::string& from,
                  const std::string& to) {
    const std::string folder = tmp / "edit";
    std::filesystem::create_directory(folder);
    std::list<std::string> names;
    if (!ngxcore::ExtractPackageZip(package, names, folder + "/")) return false;
    const std::string label = folder + "/label.xml";
    std::stringstream text;
    text << std::ifstream(label).rdbuf();
    std::string xml = text.str();
    const size_t at = xml.find(from);
    if (at == std::string::npos) return false;
    xml.replace(at, from.size(), to);
    std::ofstream(label, std::ios::trunc) << xml;
    std::list<std::string> files;
    for (const std::string& n : names) files.push_back(folder + "/" + n);
    return ngxcore::WritePackageZip(package, files);
}

class KeepObjectsTest : public ApiTest {};

TEST_F(KeepObjectsTest, EmptyAndDamagedObjectsSurviveOpenSaveReopen) {
    bridge_test::LinkShapeKinds();
    TempFolder tmp;
    NCWNgx doc(NCWPrinter::HV_620W);
    NCWObjectManager& manager = doc.sheet().objectManager();
    const DRect area = doc.sheet().paper().printRect();
    const double x = area.origin.x + 100, y = area.origin.y + 100;
    auto add = [&](NCWObjectType type, const DRect& rect) {
        std::shared_ptr<NCWObject> o = manager.newObject(type);
        if (!o) return o;
        manager.add(o);
        o->setObjRect(rect);
        return o;
    };
    auto across = std::dynamic_pointer_cast<NCWPoly>(add(NCWObjectType::POLY, DRect(x, y, 1400, 0)));
    // A rule straight down: a rectangle of no width.
    auto down = std::dynamic_pointer_cast<NCWRect>(add(NCWObjectType::RECT, DRect(x, y + 200, 0, 800)));
    auto box = std::dynamic_pointer_cast<NCWRect>(add(NCWObjectType::RECT, DRect(x + 400, y + 200, 600, 400)));
    auto text = AddText(doc, "");
    ASSERT_TRUE(across && down && box && text);
    text->setObjRect(DRect(x + 1200, y + 200, 0, 0));
    const std::vector<KeptObject> made = KeptObjects(doc);
    ASSERT_EQ(made.size(), 4u);
    auto find = [&](int64_t w, int64_t h) {
        for (size_t i = 0; i < made.size(); ++i)
            if (made[i].rect.Width() == w && made[i].rect.Height() == h) return i;
        return made.size();
    };
    // A new line gets its first points when added, and with them the height
    // of its stroke; a rectangle of no height is still what the caller set.
    const auto stroke = std::find_if(made.begin(), made.end(), [](const KeptObject& m) {
        return m.rect.Width() == 1400 && m.rect.Height() >= 0 && m.rect.Height() < 10;
    });
    ASSERT_NE(stroke, made.end()) << "the horizontal line is as thin as its stroke";
    ASSERT_LT(find(0, 800), made.size()) << "the vertical line has no width";
    ASSERT_LT(find(0, 0), made.size()) << "the text has no size";
    const size_t boxAt = find(600, 400);
    ASSERT_LT(boxAt, made.size());

    const std::string first = tmp / "first.ngx";
    ASSERT_EQ(doc.save(first), NCWError::NoError);
    // The rectangle's height in the file no longer reads as a length.
    const std::string stored = "height=\"40pt\"";
    ASSERT_TRUE(EditLabelXml(first, tmp, stored, "height=\"tall\""));

    NCWNgx opened;
    ASSERT_EQ(opened.open(first), NCWError::NoError);
    std::vector<KeptObject> expected = made;
    // A height that does not read keeps the element's default, 100 pt.
    expected[boxAt].rect.bottom = expected[boxAt].rect.top + 1000;
    ASSERT_EQ(KeptObjects(opened), expected);

    const std::string second = tmp / "second.ngx";
    ASSERT_EQ(opened.save(second), NCWError::NoError);
    NCWNgx reopened;
    ASSERT_EQ(reopened.open(second), NCWError::NoError);
    EXPECT_EQ(KeptObjects(reopened), expected);
}

}  // namespace
