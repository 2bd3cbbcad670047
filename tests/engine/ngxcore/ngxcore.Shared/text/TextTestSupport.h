#pragma once
// The text tests run on a started engine with the installed fonts, as the
// document tests do.
#include "../document/DocumentTestSupport.h"
#include "fonts/NxSystemFontsFC.h"
#include "package/NgxCtrl.h"
#include "text/TextObj.h"

#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <map>
#include <memory>
#include <vector>
#include <string>

namespace text_test {

// UTF-8 of a UTF-16 text, surrogate pairs joined, for the command-line tools.
inline std::string Utf8(const std::u16string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        char32_t c = s[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < s.size()) c = 0x10000 + ((c - 0xD800) << 10) + (s[++i] - 0xDC00);
        if (c < 0x80) out += char(c);
        else if (c < 0x800) out += char(0xC0 | (c >> 6)), out += char(0x80 | (c & 0x3F));
        else if (c < 0x10000)
            out += char(0xE0 | (c >> 12)), out += char(0x80 | ((c >> 6) & 0x3F)), out += char(0x80 | (c & 0x3F));
        else
            out += char(0xF0 | (c >> 18)), out += char(0x80 | ((c >> 12) & 0x3F)),
                out += char(0x80 | ((c >> 6) & 0x3F)), out += char(0x80 | (c & 0x3F));
    }
    return out;
}

// A file of kept results, by case name: each case starts at a line
// "case <name>" and holds the lines up to the next one.
inline std::map<std::string, std::string> ReadKeptCases(const std::string& path) {
    std::map<std::string, std::string> cases;
    std::ifstream in(path);
    std::string line, name;
    while (std::getline(in, line)) {
        if (line.rfind("case ", 0) == 0) {
            name = line.substr(5);
            cases[name];
        } else if (!name.empty()) {
            cases[name] += line + '\n';
        }
    }
    return cases;
}

// The integer after every "key": in a JSON text, in order.
inline std::vector<int> JsonInts(const std::string& json, const std::string& key) {
    std::vector<int> out;
    const std::string pattern = "\"" + key + "\":";
    for (size_t at = json.find(pattern); at != std::string::npos; at = json.find(pattern, at + 1))
        out.push_back(std::atoi(json.c_str() + at + pattern.size()));
    return out;
}

class TextTest : public document_test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ngxcore::InstallSystemFontSource();
        doc = NewDocument();
        ctrl.m_pNgx = doc.get();
        ASSERT_TRUE(ctrl.InitXMLPaser(0));
        ctrl.CreateXML("document");
        body = ctrl.CreateBodyNode();
        ASSERT_NE(body, nullptr);
    }
    void TearDown() override {
        doc.reset();
        EngineTest::TearDown();
    }

    // A text object of the current page's document with the given text.
    std::unique_ptr<ngxcore::CTextObj> MakeText(const std::u16string& text) {
        auto t = std::make_unique<ngxcore::CTextObj>(ngxcore::CRect(0, 0, 2000, 400));
        t->SetRoot(doc.get());
        t->SetText(text, true);
        return t;
    }
    // A typed text in DejaVu Sans 24 pt.
    std::unique_ptr<ngxcore::CTextObj> Typed(const std::u16string& text,
                                             const ngxcore::CRect& frame = ngxcore::CRect(0, 0, 2000, 400)) {
        auto t = std::make_unique<ngxcore::CTextObj>(frame);
        t->SetRoot(doc.get());
        t->m_fontCur.SetFaceName(u"DejaVu Sans");
        t->m_fontCur.SetPoint(240, 240);
        t->m_bUndetermined = false;
        t->SetText(text, true);
        return t;
    }
    // A laid-out text of the document in a face and size (tenths of a
    // point), in a frame of the given mode; vertical text is set in a
    // multi-byte face so that it stands upright.
    std::unique_ptr<ngxcore::CTextObj> Styled(const std::u16string& text, const char16_t* face = u"DejaVu Sans",
                                              int mode = ngxcore::FREE,
                                              ngxcore::CRect frame = ngxcore::CRect(0, 0, 3000, 3000), int size = 240,
                                              bool vertical = false) {
        auto t = std::make_unique<ngxcore::CTextObj>(frame);
        t->SetRoot(doc.get());
        t->m_fontCur.SetFaceName(face);
        t->m_fontCur.SetPoint(size, size);
        if (vertical) t->m_fontCur.elfLogFont.lfCharSet = 128;
        t->m_nOrgPoint = size;
        t->m_nTextControl = mode;
        t->m_bUndetermined = false;
        t->m_bVertical = vertical;
        t->SetText(text, true);
        return t;
    }
    xmlNodePtr Write(ngxcore::CTextObj& t) {
        xmlNodePtr node = ctrl.CreateNode("text:text", body);
        t.SerializeXML(ctrl, node, true);
        return node;
    }
    std::unique_ptr<ngxcore::CTextObj> Read(xmlNodePtr node) {
        auto t = std::make_unique<ngxcore::CTextObj>();
        t->SetRoot(doc.get());
        t->SerializeXML(ctrl, node, false);
        return t;
    }
    static std::string Attr(xmlNodePtr n, const char* name) {
        xmlChar* v = xmlGetProp(n, BAD_CAST name);
        std::string s = v ? reinterpret_cast<const char*>(v) : "(absent)";
        xmlFree(v);
        return s;
    }
    xmlNodePtr Child(xmlNodePtr n, const char* name, int index = 0) { return ctrl.GetNode(name, n, index); }

    // One stringItem of an element: its charLen and font size, and a face
    // or a stored reference size when given.
    struct RunItem {
        const char* length;
        const char* size;
        const char* face = nullptr;
        const char* org = nullptr;
    };
    // Replaces the element's runs by copies of its first one, as given.
    void SetRuns(xmlNodePtr element, const std::vector<RunItem>& runs) {
        const xmlNodePtr oneRun = Child(element, "text:stringItem");
        xmlUnlinkNode(oneRun);
        while (xmlNodePtr more = Child(element, "text:stringItem")) {
            xmlUnlinkNode(more);
            xmlFreeNode(more);
        }
        for (const RunItem& r : runs) {
            xmlNodePtr run = xmlCopyNode(oneRun, 1);
            xmlSetProp(run, BAD_CAST "charLen", BAD_CAST r.length);
            xmlNodePtr info = Child(run, "text:nxFontInfo");
            xmlSetProp(Child(info, "text:fontExt"), BAD_CAST "size", BAD_CAST r.size);
            if (r.org) xmlSetProp(Child(info, "text:fontExt"), BAD_CAST "orgSize", BAD_CAST r.org);
            if (r.face) xmlSetProp(Child(info, "text:logFont"), BAD_CAST "name", BAD_CAST r.face);
            xmlAddChild(element, run);
        }
        xmlFreeNode(oneRun);
    }
    // Sets an element's frame mode and its options.
    void SetFrameMode(xmlNodePtr element, const char* mode, bool shrink, bool aspect, bool autoLF) {
        xmlNodePtr control = Child(element, "text:textControl");
        xmlSetProp(control, BAD_CAST "control", BAD_CAST mode);
        xmlSetProp(control, BAD_CAST "shrink", BAD_CAST(shrink ? "true" : "false"));
        xmlSetProp(control, BAD_CAST "aspectNormal", BAD_CAST(aspect ? "true" : "false"));
        xmlSetProp(control, BAD_CAST "autoLF", BAD_CAST(autoLF ? "true" : "false"));
    }

    std::unique_ptr<ngxcore::Ngx> doc;
    ngxcore::CNgxCtrl ctrl{nullptr, 0};
    xmlNodePtr body = nullptr;
};

}  // namespace text_test
