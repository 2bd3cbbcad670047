// A label saved and opened again gives back every object's frame, and saving
// what was opened writes the label.xml the first save wrote: for every kind
// the editor makes and the kinds only a label brings, at each quarter turn,
// mirrored where the kind takes a mirroring, and for texts in each frame
// mode, with and without an object (a picture, one whose file is gone, a
// symbol, a date) in their line. A frame worked out again from the layout at
// an open must come out as it was saved, open after open.
#include "EveryKind.h"
#include "package/PackageZip.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <list>
#include <sstream>
#include <string>
#include <vector>

using api_test::Kind;
using document_test::TempFolder;

namespace {

// An object's frame as the label stores it: in whole units.
struct Frame {
    std::string kind;
    int64_t x, y, width, height, angle, flip;
    bool operator==(const Frame&) const = default;
};

std::string Describe(const std::vector<Frame>& frames) {
    std::string out;
    for (const Frame& f : frames)
        out += " " + f.kind.substr(f.kind.find('.') + 1) + " (" + std::to_string(f.x) + ", " +
               std::to_string(f.y) + ", " + std::to_string(f.width) + " x " + std::to_string(f.height) +
               ") at " + std::to_string(f.angle) + (f.flip ? " mirrored" : "") + ";";
    return out;
}

std::vector<Frame> Frames(NCWNgx& doc) {
    std::vector<Frame> frames;
    for (const auto& object : doc.sheet().objectManager().allObjectList()) {
        // A table stores a cell whose text is empty as an empty cell.
        if (auto* text = dynamic_cast<NCWText*>(object.get());
            text && text->text().empty() && text->coreObject() && text->coreObject()->GetParent())
            continue;
        const DRect r = object->objRect();
        const PosPropertyIOS& p = object->posProperty();
        frames.push_back({object->className(), std::llround(r.origin.x), std::llround(r.origin.y),
                          std::llround(r.size.width), std::llround(r.size.height), p.angle, p.flip});
    }
    return frames;
}

std::string LabelXml(const std::string& package, const std::string& folder) {
    std::filesystem::create_directory(folder);
    std::list<std::string> names;
    if (!ngxcore::ExtractPackageZip(package, names, folder + "/")) return {};
    std::stringstream text;
    text << std::ifstream(folder + "/label.xml").rdbuf();
    return text.str();
}

// The object elements of an exported label.
std::string Body(const std::string& xml) {
    const size_t begin = xml.find("<nx:body>"), end = xml.rfind("</nx:body>");
    if (begin == std::string::npos || end == std::string::npos) return {};
    return xml.substr(begin + 9, end - begin - 9);
}

// One kind of object: how to make it on a label, turned by the angle.
struct Case {
    std::string name;
    std::function<std::shared_ptr<NCWObject>(NCWNgx&, NCWAngle)> make;
    NCWPrinter printer = NCWPrinter::HV_620W;
};

// Turned as the editor turns a selected object.
std::function<std::shared_ptr<NCWObject>(NCWNgx&, NCWAngle)> TurnedAfter(
    std::function<std::shared_ptr<NCWObject>(NCWNgx&)> make) {
    return [make = std::move(make)](NCWNgx& doc, NCWAngle angle) {
        auto object = make(doc);
        if (object) object->setAngle(angle);
        return object;
    };
}

class FrameRoundTripTest : public api_test::EveryKindTest {
protected:
    // The element of an object that stands in a text's line, made on a
    // label of its own.
    static std::string InnerElement(const std::string& kind) {
        NCWNgx scratch(NCWPrinter::HV_620W);
        std::shared_ptr<NCWObject> object;
        if (kind == "symbol") {
            object = Added(scratch, NCWObjectType::SYMBOL);
        } else if (kind == "date") {
            object = Added(scratch, NCWObjectType::DATETIME);
        } else {
            for (const Kind& k : Kinds())
                if (k.name == "picture") object = k.make(scratch);
        }
        if (!object) return {};
        // Longer across the line than along it, so that a size taken the
        // wrong way round shows.
        object->setObjRect(DRect(0, 0, 120, kind == "symbol" ? 120 : 300));
        std::string xml = Body(scratch.sheet().objectManager().exportObjects({object}));
        auto replace = [&xml](const std::string& from, const std::string& to) {
            if (const size_t at = xml.find(from); at != std::string::npos) xml.replace(at, from.size(), to);
        };
        auto erase = [&xml](const std::string& from, const std::string& to) {
            const size_t begin = xml.find(from), end = xml.find(to, begin);
            if (begin != std::string::npos && end != std::string::npos) xml.erase(begin, end + to.size() - begin);
        };
        replace("fontName=\"\" code=\"0\"", "fontName=\"NXSymbol1\" code=\"65\"");
        if (kind.find("without its file") != std::string::npos) erase("<image:fileData", "</image:fileData>");
        // As labels from elsewhere hold a picture: its position only, not
        // the rectangle of its whole image.
        if (kind.find("without its whole image") != std::string::npos) erase("<image:orgPos", "/>");
        return xml;
    }

    // A text of the mode whose line holds the object after its characters,
    // put on the label as a pasted text is: turned after it is put there, or
    // already turned in the pasted label, its object standing, as a label
    // from elsewhere may hold it.
    static std::shared_ptr<NCWObject> TextHolding(NCWNgx& doc, const std::string& inner, NCWTextControl control,
                                                  bool vertical, NCWAngle angle, bool turnedInFile) {
        NCWNgx scratch(NCWPrinter::HV_620W);
        auto text = AddText(scratch, "Ab");
        if (!text || inner.empty()) return nullptr;
        text->setControl(control);
        if (vertical) text->setVertical(true);
        std::string xml = scratch.sheet().objectManager().exportObjects({text});
        const size_t turn = xml.find("angle=\"0\""), data = xml.find("</nx:data>"), end = xml.rfind("</text:text>");
        if (turn == std::string::npos || data == std::string::npos || end == std::string::npos) return nullptr;
        xml.insert(end, "<text:stringItem charLen=\"1\"><text:innerObject>" + inner +
                            "</text:innerObject></text:stringItem>");
        xml.insert(data, "&#127;");
        if (turnedInFile) xml.replace(turn, 9, "angle=\"" + std::to_string(angle.rawValue()) + "\"");
        auto list = doc.sheet().objectManager().importObjects(xml, true);
        if (list.size() != 1) return nullptr;
        if (!turnedInFile) list.front()->setAngle(angle);
        return list.front();
    }

    static std::vector<Case> Cases() {
        std::vector<Case> cases;
        for (const Kind& kind : Kinds()) {
            if (kind.printers.empty()) cases.push_back({kind.name, TurnedAfter(kind.make)});
            for (const NCWPrinter printer : kind.printers)
                cases.push_back({kind.name, TurnedAfter(kind.make), printer});
        }
        const std::string picture = InnerElement("picture without its whole image");
        cases.push_back({"picture without its whole image", TurnedAfter([picture](NCWNgx& doc) {
                             auto list = doc.sheet().objectManager().importObjects(
                                 api_test::PastedLabel(picture.c_str()), true);
                             return list.empty() ? nullptr : list.front();
                         })});
        for (const NCWTextControl control : Enumerable<NCWTextControl>::values()) {
            const std::string mode = " in mode " + std::to_string(control.rawValue());
            for (const bool vertical : {false, true}) {
                const std::string writing = vertical ? "vertical text" : "text";
                cases.push_back({writing + mode, TurnedAfter([control, vertical](NCWNgx& doc) {
                                     auto text = AddText(doc, "Turn a wrapped line");
                                     if (!text) return std::shared_ptr<NCWObject>();
                                     text->setControl(control);
                                     if (vertical) text->setVertical(true);
                                     return std::shared_ptr<NCWObject>(text);
                                 })});
                for (const char* inner : {"picture", "picture without its file", "picture without its whole image",
                                          "picture without its whole image or its file", "symbol", "date"})
                    for (const bool inFile : {false, true})
                        cases.push_back(
                            {writing + mode + " holding a " + inner + (inFile ? ", turned in the label" : ""),
                             [control, vertical, inFile, element = InnerElement(inner)](NCWNgx& doc, NCWAngle a) {
                                 return TextHolding(doc, element, control, vertical, a, inFile);
                             }});
            }
        }
        return cases;
    }
};

}  // namespace

TEST_F(FrameRoundTripTest, SaveAndReopenGiveBackEveryFrameAndTheSameLabel) {
    TempFolder tmp;
    for (const Case& c : Cases()) {
        for (const NCWAngle angle : Enumerable<NCWAngle>::values()) {
            for (const int64_t flip : {0, 1, 2}) {
                NCWNgx doc(c.printer);
                auto object = c.make(doc, angle);
                ASSERT_NE(object, nullptr) << c.name;
                if (flip) {
                    PosPropertyIOS p = object->posProperty();
                    p.flip = flip;
                    object->iNxObj()->setPosProperty(p);
                    object->updatePosition();
                    // A kind that takes no mirroring is turned only.
                    if (object->posProperty().flip != flip) continue;
                }
                const std::string name = c.name + " for the " + c.printer.modelName() + " at " +
                                         std::to_string(angle.rawValue()) +
                                         (flip ? ", mirrored " + std::to_string(flip) : "");
                const std::vector<Frame> made = Frames(doc);
                ASSERT_EQ(doc.save(tmp / "first.ngx"), NCWError::NoError) << name;
                NCWNgx opened;
                ASSERT_EQ(opened.open(tmp / "first.ngx"), NCWError::NoError) << name;
                const std::vector<Frame> first = Frames(opened);
                ASSERT_EQ(opened.save(tmp / "second.ngx"), NCWError::NoError) << name;
                NCWNgx reopened;
                ASSERT_EQ(reopened.open(tmp / "second.ngx"), NCWError::NoError) << name;
                const std::vector<Frame> second = Frames(reopened);
                const bool sameLabel = LabelXml(tmp / "first.ngx", tmp / "first") ==
                                       LabelXml(tmp / "second.ngx", tmp / "second");
                if (made == first && first == second && sameLabel) continue;
                ADD_FAILURE() << name << ":\n made" << Describe(made) << "\n opened" << Describe(first)
                              << "\n opened again" << Describe(second)
                              << (sameLabel ? "" : "\n and the second save wrote another label.xml");
            }
        }
    }
}
