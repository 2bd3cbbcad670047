/*
 * Builds a table of named makers, each of which puts one object on the document it is given and
 * returns it, or null when it could not be made. Drawn kinds go through the object manager's
 * newObject and add, while the pasted kinds are wrapped in a small label and imported. Tests
 * derive from the fixture, whose set-up links the stamp and table kinds, then walk the table and
 * call each maker on a fresh document. Barcodes also carry a list of printers to be made for; for
 * the other kinds that list is empty and the test picks the printer.
 */
#pragma once
// Objects of every kind the editor makes, and the kinds only a label brings,
// each made on a document of its own: the table the tests that must hold for
// every kind go through.
#include "ShapeApiSupport.h"
#include "../bridge/StampKindsLinked.h"
#include "../bridge/TableKindsLinked.h"
#include "Object/NCWBarcode.h"
#include "Object/NCWGroup.h"
#include "Object/NCWImage.h"

#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace api_test {

// Objects of every kind the editor makes, and the kinds only a label brings
// (cable labels, face montages and pictograms), pasted as label XML.
inline const char* const kPastedKinds[][2] = {
    {"cable",
     "<cable:cable><nx:objectStyle x=\"10pt\" y=\"10pt\" width=\"80pt\" height=\"30pt\" angle=\"0\"/>"
     "<cable:cableStyle cableType=\"GENERAL\" fontName=\"Letter Gothic\" printerFont=\"true\"/>"
     "<cable:gridPosition/><table:cells/></cable:cable>"},
    {"montage",
     "<image:montage><nx:objectStyle x=\"10pt\" y=\"10pt\" width=\"40pt\" height=\"40pt\" angle=\"0\"/>"
     "<image:faceStyle race=\"ASIA\" feature=\"AVERAGE\"/></image:montage>"},
    {"pictogram",
     "<image:picture><nx:objectStyle x=\"10pt\" y=\"10pt\" width=\"40pt\" height=\"40pt\" angle=\"0\"/>"
     "<image:pictureStyle category=\"FACECHILD\" value=\"1 1\"/></image:picture>"},
};

// Wraps one object element in the smallest label that can be imported. The element goes in as it
// stands, so it must be well formed and use only the prefixes bound here. Each prefix ends its own
// namespace name, "cable" in /cable for example, except "nx", which ends in /main.
inline std::string PastedLabel(const char* object) {
    std::string namespaces;
    for (const char* p : {"nx", "style", "text", "draw", "image", "barcode", "table", "cable"})
        namespaces += std::string(" xmlns:") + p + "=\"http://nuvex.example/nuvex/2007/ngx/" +
                      (std::string(p) == "nx" ? "main" : p) + "\"";
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><nx:document" + namespaces +
           " version=\"1.5\"><nx:body>" + object + "</nx:body></nx:document>";
}

// A maker may return null, so a test has to check the result before using it. An empty printer
// list does not mean that the kind is to be skipped: a test that only loops over the printers
// would miss every kind but the barcodes.
struct Kind {
    std::string name;
    std::function<std::shared_ptr<NCWObject>(NCWNgx&)> make;
    // A barcode takes the size its symbol needs at the printer's resolution
    // whatever it is given: its sizes come from printers of each family.
    std::vector<NCWPrinter> printers = {};
};

class EveryKindTest : public ShapeApiTest {
protected:
    // A derived fixture that overrides this must call it, or its tests run without the linked
    // kinds.
    void SetUp() override {
        bridge_test::LinkStampKinds();
        bridge_test::LinkTableKinds();
        ShapeApiTest::SetUp();
    }

    // The object returned is the one now on the document, so later changes to it change the label.
    // A kind the manager cannot make gives null and leaves the document as it was.
    static std::shared_ptr<NCWObject> Added(NCWNgx& doc, NCWObjectType type) {
        auto made = doc.sheet().objectManager().newObject(type);
        if (made) doc.sheet().objectManager().add(made);
        return made;
    }

    // A printer of each family of resolutions.
    static std::vector<NCWPrinter> Families() {
        return {NCWPrinter::HV_620W, NCWPrinter::NX_S140W, NCWPrinter::HV_2120NWB, NCWPrinter::NX_R210BT,
                NCWPrinter::XU_300W};
    }

    // The makers run after this function has returned, so each holds copies of what it needs and
    // no reference to a local.
    static std::vector<Kind> Kinds() {
        std::vector<Kind> kinds;
        // The first entry spells out the pair, which sets the type for the whole list. The type is
        // copied into each maker because the loop variable is gone by the time the maker runs.
        for (auto [name, type] : {std::pair{"rectangle", NCWObjectType::RECT},
                                  {"line", NCWObjectType::POLY},
                                  {"frame", NCWObjectType::FRAME},
                                  {"symbol", NCWObjectType::SYMBOL},
                                  {"clip art", NCWObjectType::CLIPART},
                                  {"date", NCWObjectType::DATETIME},
                                  {"calendar", NCWObjectType::CALENDAR},
                                  {"table", NCWObjectType::TABLE},
                                  {"arranged text", NCWObjectType::ARRANGE}})
            kinds.push_back({name, [type = type](NCWNgx& doc) { return Added(doc, type); }});
        kinds.push_back({"text", [](NCWNgx& doc) { return AddText(doc, "Turn 7"); }});
        // These kinds are named by the number of their mode, which is what a failure message
        // shows. The text is longer than the plain one so that it has words to wrap.
        for (const NCWTextControl control : {NCWTextControl::FIXEDFRAME, NCWTextControl::LONGTEXT})
            kinds.push_back({"text of mode " + std::to_string(int(control.value())), [control](NCWNgx& doc) {
                                 auto text = AddText(doc, "Turn a wrapped line");
                                 if (text) text->setControl(control);
                                 return text;
                             }});
        kinds.push_back({"vertical text", [](NCWNgx& doc) {
                             auto text = AddText(doc, "Up 7");
                             if (text) text->setVertical(true);
                             return text;
                         }});
        kinds.push_back(
            {"picture", [](NCWNgx& doc) {
                 auto image = std::dynamic_pointer_cast<NCWImage>(Added(doc, NCWObjectType::IMAGE));
                 std::ifstream in(std::string(NUVEX_FIXTURES_DIR) + "/image/odd.jpg", std::ios::binary);
                 // Every return spells out the base pointer, as a lambda without a declared return
                 // type must return the same type throughout. A missing fixture file gives null,
                 // so the test that asked for the picture can fail on it instead of going on with
                 // an empty one.
                 if (!image || !in) return std::shared_ptr<NCWObject>();
                 image->setImageName("odd.jpg");
                 image->setBitmapData(std::make_shared<std::vector<uint8_t>>(
                     std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
                 return std::shared_ptr<NCWObject>(image);
             }});
        // Each barcode entry gets all five printers, so a test that follows the lists makes 10 * 5
        // = 50 barcodes.
        const std::vector<NCWPrinter> families = Families();
        // The int64_t in the first entry sets the width of the protocol number for the whole list.
        // Code 128 appears twice, with long and short data, so a name does not identify one entry.
        // The EAN-13 data is twelve digits, without the check digit.
        for (auto [name, protocol, data] : {std::tuple{"Code 128", int64_t(7), "Shelf 12"},
                                            {"Code 128", 7, "AB"},
                                            {"GS1-128", 8, "(01)04912345123459(10)ABC"},
                                            {"EAN-13", 4, "490123456789"},
                                            {"QR Code", NCWBarcode::QRCODE, "Nuvex"},
                                            {"Data Matrix", NCWBarcode::DATAMATRIX, "0104912345123459"},
                                            {"MaxiCode", NCWBarcode::MAXICODE, "Parcel"},
                                            {"PDF417", NCWBarcode::PDF417_PROTOCOL, "PDF417 data"},
                                            {"Aztec", NCWBarcode::AZTECCODE, "Aztec"},
                                            {"DataBar", NCWBarcode::RSS, "(01)04912345123459"}})
            kinds.push_back({name,
                             [protocol = protocol, data = data](NCWNgx& doc) {
                                 // The cast gives null both when nothing was made and when the
                                 // object is no barcode, so one check covers the two.
                                 auto b = std::dynamic_pointer_cast<NCWBarcode>(
                                     Added(doc, NCWObjectType::BARCODE));
                                 if (!b) return std::shared_ptr<NCWObject>();
                                 b->setBcdProtocol(protocol);
                                 b->setData(data);
                                 return std::shared_ptr<NCWObject>(b);
                             },
                             families});
        kinds.push_back({"group", [](NCWNgx& doc) {
                             auto group = New<NCWGroup>(doc, NCWObjectType::GROUP);
                             auto rect = Added(doc, NCWObjectType::RECT);
                             auto text = AddText(doc, "in a group");
                             if (!group || !rect || !text) return std::shared_ptr<NCWObject>();
                             // The rectangle ends at 100 + 40 = 140 and the text starts at 150, so
                             // the members do not overlap. Together they span 100 to 220 across
                             // and 100 to 183 down, an area that neither fills alone.
                             rect->setObjRect(DRect(100, 100, 91, 40));
                             text->setObjRect(DRect(100, 150, 120, 33));
                             group->group({rect, text});
                             return std::shared_ptr<NCWObject>(group);
                         }});
        for (const auto& [name, xml] : kPastedKinds)
            kinds.push_back({name, [xml = std::string(xml)](NCWNgx& doc) {
                                 // The label is built and imported anew at each call, so every
                                 // document gets objects of its own. Only the first imported
                                 // object is returned, and a label that brings none gives null.
                                 auto list = doc.sheet().objectManager().importObjects(
                                     PastedLabel(xml.c_str()), true);
                                 return list.empty() ? nullptr : list.front();
                             }});
        return kinds;
    }
};


}  // namespace api_test
