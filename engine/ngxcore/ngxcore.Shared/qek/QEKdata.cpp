/*
 * Turns numeric resource ids into file paths through two tables: built-in names joined to one
 * bundle folder, and complete paths entered by the host, which win over the built-in ones.
 * InitQEKdata must run before a built-in id is looked up, since it sets the folder and fills the
 * names. AddExtRes may be called before or after it, as it touches only its own table.
 */
#include "qek/QEKdata.h"

#include <initializer_list>

#include "fontplatform/FontPlatform.h"

namespace ngxcore {

std::string g_strQekPath;
std::map<int, std::string> g_resourceMap;
std::map<int, std::string> g_ExtResourceMap;

namespace {

// Results stay valid after later lookups: one text per id.
std::map<int, std::string>& Results() {
    // Map nodes do not move when others are added, so the text handed out for one id keeps its
    // address while other ids are looked up.
    static std::map<int, std::string> results;
    return results;
}

// The place in the list decides the id: in the run from 206 the sixth name, "/ILOFM241.rom", gets
// 211. A name inserted in the middle shifts the ids after it.
void EnterRun(int first, std::initializer_list<const char*> names) {
    int id = first;
    for (const char* n : names) g_resourceMap[id++] = n;
}

}  // namespace

void InitQEKdata(const std::string& path) {
    g_strQekPath = path;
    ph_set_string_folder(path);
    EnterRun(201, {"/mkpict01.rom", "/mkpict02.rom", "/mkpict03.rom", "/Frame45.rom", "/clip.rom"});
    EnterRun(206, {"/Ilarm267.rom", "/Ilasm265.rom", "/ILBUM271.rom", "/Ilhom243.rom", "/Illam269.rom",
                   "/ILOFM241.rom", "/ILSPM247.rom", "/Iltrm249.rom", "/Ilvim273.rom", "/Ilwem275.rom",
                   "/Ilanm251.rom", "/Ilbim253.rom", "/ILEVM245.rom", "/Ilfim255.rom", "/ILFOM261.rom",
                   "/Ilinm257.rom", "/Ilplm259.rom", "/Iltom263.rom", "/ILHUM279.rom", "/ILSTM281.rom",
                   "/Iltym277.rom"});
    EnterRun(227, {"/Yrpro296.rom", "/Yrsta297.rom", "/Kkrem293.rom", "/NX4_ADD.rom", "/NX4_KIGOU.rom",
                   "/NX4_KIGOU2.rom", "/Electrical.rom", "/AudioVisual.rom"});
    EnterRun(300, {"/Frame50.rom", "/Frame51.rom"});
    static const char* const kTextures[] = {"linen", "floor", "plate", "washi", "tile",  "brick", "hana",
                                            "metal", "wood",  "glass", "marbl", "rock",  "water", "pool",
                                            "kawa",  "hana2", "arab",  "wedge", "check", "ethnc"};
    // "brick", at index 5, becomes "/tx_brick.bmp" under 535 and "/tm_brick.bmp" under 565.
    for (int i = 0; i < 20; ++i) {
        g_resourceMap[530 + i] = std::string("/tx_") + kTextures[i] + ".bmp";
        g_resourceMap[560 + i] = std::string("/tm_") + kTextures[i] + ".bmp";
    }
    EnterRun(3000, {"/NxBrush.bmp", "/NxBrush360.bmp"});
    g_resourceMap[11001] = "/merge.bmp";
    g_resourceMap[11010] = "/LockIcon.bmp";
    g_resourceMap[14000] = "/TextNumIcon.bmp";
    g_resourceMap[15577] = "/SeamlessFailed.bmp";
    EnterRun(17400, {"/FrmThick.bmp", "/FrmThic2.bmp", "/FrmThin2.bmp", "/FrmThin.bmp", "/FrmBasic16.bmp",
                     "/FrmBasic8.bmp", "/FrmHorz16.bmp", "/FrmHorz32.bmp"});
    g_resourceMap[18510] = "/Stparea.bmp";
}

void AddExtRes(int id, const std::string& path) {
    g_ExtResourceMap[id] = path;
}

const char* MAKEINTRESOURCEA(int id) {
    std::string result;
    const auto ext = g_ExtResourceMap.find(id);
    if (ext != g_ExtResourceMap.end())
        result = ext->second;
    else
        result = g_strQekPath + g_resourceMap[id];  // an unknown id enters with an empty name
    // The result is then an empty string, not a null pointer.
    if (result.size() >= 1024) result.clear();
    std::string& kept = Results()[id];
    kept = result;
    return kept.c_str();
}

}  // namespace ngxcore
