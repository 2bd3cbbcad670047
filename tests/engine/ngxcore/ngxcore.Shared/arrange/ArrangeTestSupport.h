/*
 * Gives the tests results to compare with that the engine did not produce, by running command-line
 * tools through the shell. HbShape turns the text into UTF-8, has hb-shape lay it out and picks
 * the numbers out of its JSON. ArrangeTest adds a font record for the same face and size, and a
 * canonical text of an XML element that two elements can be compared by.
 */
#pragma once
// The arranged-text and pattern tests run on a started engine with the
// installed fonts, and check their glyphs against hb-shape.
#include "../text/TextTestSupport.h"
#include "fonts/objects/NxFontInfo.h"

#include <cstdlib>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>
#include <unistd.h>

namespace arrange_test {

inline std::string Utf8(const std::u16string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        char32_t c = s[i];
        // A surrogate pair becomes one character and the second unit is skipped: D83D DE00 gives
        // 1F600, written below as F0 9F 98 80.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < s.size()) c = 0x10000 + ((c - 0xD800) << 10) + (s[++i] - 0xDC00);
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += char(0xE0 | (c >> 12));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        } else {
            out += char(0xF0 | (c >> 18));
            out += char(0x80 | ((c >> 12) & 0x3F));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

struct HbGlyph {
    int gid, cluster, advance;
};

// hb-shape's glyphs for text in the font file at a size of 720 pixels.
inline std::vector<HbGlyph> HbShape(const std::string& file, const std::u16string& text,
                                    const std::string& extra = "") {
    const std::string out = document_test::Shell(
        "hb-shape --output-format=json --no-glyph-names --features=liga --font-size=720 " + extra + " '" + file +
        "' '" + Utf8(text) + "'");
    // The quotes and colon are part of the pattern, so "g" can't match inside a longer key. The
    // number is read up to the first character that is no digit.
    auto ints = [&out](const std::string& key) {
        std::vector<int> v;
        const std::string pattern = "\"" + key + "\":";
        for (size_t at = out.find(pattern); at != std::string::npos; at = out.find(pattern, at + 1))
            v.push_back(std::atoi(out.c_str() + at + pattern.size()));
        return v;
    };
    const std::vector<int> g = ints("g"), cl = ints("cl"), ax = ints("ax");
    std::vector<HbGlyph> glyphs;
    // Stops at the shortest list, so output without glyphs gives an empty result; callers should
    // check the size before comparing.
    for (size_t i = 0; i < g.size() && i < cl.size() && i < ax.size(); ++i) glyphs.push_back({g[i], cl[i], ax[i]});
    return glyphs;
}

// The text tests' engine, document and XML context, with a font helper.
class ArrangeTest : public text_test::TextTest {
protected:
    // The default size is the number HbShape passes to the tool, so the two should change
    // together.
    static ngxcore::tagLOGFONT Font(const char16_t* face, int point = 720) {
        ngxcore::CNxFontInfo f;
        f.SetFaceName(face);
        f.SetPoint(point, point);
        return f.elfLogFont;
    }
    // xmllint's canonical form of an element, its prefixes bound for the tool.
    static std::string C14n(xmlNodePtr node) {
        xmlBufferPtr buf = xmlBufferCreate();
        xmlNodeDump(buf, node->doc, node, 0, 0);
        // The process number keeps test programs running side by side from overwriting each
        // other's file.
        const std::string path = ::testing::TempDir() + "/arrange_c14n_" + std::to_string(::getpid()) + ".xml";
        {
            // The inner block closes the file, so that everything is written before xmllint reads
            // it.
            std::ofstream f(path);
            // The dumped element may use prefixes declared further up its document, and xmllint
            // needs them bound. The names are placeholders; a new prefix has to be added here.
            f << "<r xmlns:text=\"urn:t\" xmlns:draw=\"urn:d\" xmlns:nx=\"urn:n\" xmlns:style=\"urn:s\" "
                 "xmlns:fo=\"urn:f\" xmlns:svg=\"urn:v\">"
              << reinterpret_cast<const char*>(xmlBufferContent(buf)) << "</r>";
        }
        xmlBufferFree(buf);
        std::string canonical = document_test::Shell("xmllint --c14n '" + path + "'");
        std::remove(path.c_str());
        return canonical;
    }
};

}  // namespace arrange_test
