/*
 * Holds the barcode parameter sets: their profile defaults, their XML form and the checks on the
 * data they accept. Each XML method works both ways: saving creates a style element and writes the
 * attributes that apply, while reading fills missing attributes with defaults and clamps the plain
 * numbers before they are stored. The defaults for reading are separate from the profile defaults
 * and differ from them in places. Data checks return a verdict and hand back the accepted text
 * separately, and the composite check splits its input and passes the parts to the linear, DataBar
 * and PDF417 checks. Model numbers are positions in the name lists, and several methods do
 * arithmetic on them, so the order of those lists matters.
 */
#include "barcode/object/BcdParams.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <iterator>

#include "barcode/linear/BcdBarcode.h"
#include "barcode/linear/BcdDataRules.h"
#include "base/TextEncoding.h"
#include "document/Ngx.h"
#include "package/NgxCtrl.h"

namespace ngxcore {

namespace {

// A name with "=n" sets its number and the names after it count on from there: CODE39 is 0, EAN13
// is 4, EAN128 is 8. GetLinearPartBID relies on these numbers, so a new name must not shift the
// existing ones.
const char kProtocolNames[] =
    "CODE39,ITF25,UPCA,UPCE,EAN13,EAN8,CODABAR,CODE128,EAN128,POSTNET,LASERBARCODE,ISBN2,ISBN5,NEWPOST=269,"
    "PDF417=782,QRCODE=783,DATAMATRIX=784,MICROQRCODE=785,RSS=18,MAXICODE=787,GS1COMPOSITE=788,AZTECCODE=789,"
    "IMB=22";
const char kAlignNames[] = "CENTER,LEFT,RIGHT,JUST";
// Counting starts at 2, so the reading default 4 used by the symbologies with a cell size means
// 1.6pt.
const char kCellNames[] = "0.8pt=2,1.2pt,1.6pt,2pt,2.4pt";

std::string Narrow(const std::u16string& s) {
    return u16stringToString(s, 0);
}

// The leading decimal number of a text, 0 when there is none. A number
// beyond the int range is held at its end, so that the clamps after it still
// see a large count as large.
int LeadingNumber(const std::u16string& text) {
    // Parsing stops at the first character that is no digit: "12x" gives 12, "x12" gives 0, and a
    // minus sign is honoured. Callers therefore clamp the result to their own range.
    std::string s = Narrow(text);
    const long long v = std::strtoll(s.c_str(), nullptr, 10);
    return int(std::clamp<long long>(v, INT_MIN, INT_MAX));
}

// Saving makes a new element, reading takes the first one of that name. A null result ends a save
// early but lets a read go on, which then sets every field to its default.
xmlNodePtr StyleNode(CNgxCtrl& ctrl, xmlNodePtr parent, const char* name, bool save) {
    if (!parent) return nullptr;
    return save ? ctrl.CreateNode(name, parent) : ctrl.GetNode(name, parent, 0);
}

// Reading with a missing element gives the same defaults as missing attributes:
// the attribute readers take a null node as "nothing there".
bool ReadBool(CNgxCtrl& ctrl, const char* name, xmlNodePtr node, bool def) {
    return node ? ctrl.GetAttributeBOOL(name, node, def) : def;
}
int64_t ReadLong(CNgxCtrl& ctrl, const char* name, xmlNodePtr node, int64_t def) {
    return node ? ctrl.GetAttributeLong(name, node, def) : def;
}
int32_t ReadEnum(CNgxCtrl& ctrl, const char* name, xmlNodePtr node, const char* names, int32_t def) {
    return node ? ctrl.GetAttributeEnum(name, node, names, def) : def;
}
std::u16string ReadString(CNgxCtrl& ctrl, const char* name, xmlNodePtr node, const std::u16string& def) {
    return node ? ctrl.GetAttributeString(name, node, def) : def;
}

}  // namespace

const char* BcdProtocolNames() {
    return kProtocolNames;
}

// Three spellings cover all states: "1" for a single symbol, "auto" where the symbology allows it,
// otherwise the count. Read relies on "1" meaning not joined, so a joined count has to be 2 or
// more to come back as joined.
std::string BcdJointText::Write(bool joint, bool jointAuto, int count, bool autoAllowed) {
    if (!joint) return "1";
    if (autoAllowed && jointAuto) return "auto";
    return std::to_string(count);
}

// Inverse of Write. Only the exact text "1" switches joining off; any other text switches it on,
// so an empty text or "abc" gives a joined symbol with count 2. maxCount must be at least 2, since
// it is the upper bound of the clamp.
void BcdJointText::Read(const std::u16string& text, bool& joint, bool& jointAuto, int& count, int maxCount,
                        bool autoAllowed) {
    jointAuto = false;
    if (text == u"1") {
        joint = false;
        // The count is not in the file when joining is off, so the smallest valid one takes its
        // place; a count kept in memory before the save is lost.
        count = 2;
    } else if (autoAllowed && text == u"auto") {
        joint = true;
        jointAuto = true;
        count = 2;
    } else {
        joint = true;
        // With a maximum of 16, "20" becomes 16 and "0" becomes 2. Where auto is not allowed, the
        // word "auto" also lands here and gives 2.
        count = std::clamp(LeadingNumber(text), 2, maxCount);
    }
}

// ---- CBcdData ----

void CBcdData::SetDefault() {
    // The height is left alone here, so whoever needs a particular one has to set it separately,
    // as LoadProfile does.
    margin = true;
    startstopCode = 0;
    protocol = 0;
    lengths = 48;
    barWidth = 2;
    barRatio = 0;
    humanReadableAlignment = 1;
    humanReadable = true;
    checkDigit = false;
    autoLengths = true;
    removeParentheses = true;
    sameLengthBar = false;
    bearerBar = false;
    zeroFill = false;
}

void CBcdData::LoadProfile() {
    // Has to come first: the protocol and bearer bar set below differ from these defaults and
    // would be overwritten by a later call.
    SetDefault();
    protocol = kProtoNone;
    height = 720;
    bearerBar = true;
}

// The level decides only whether the bar width is saved; reading looks for it at any level. A
// missing attribute does not always give the value of SetDefault: checkDigit reads as true and
// humanReadable as false, where SetDefault has the opposite.
void CBcdData::SerializeXML(CNgxCtrl& ctrl, xmlNodePtr node, bool save, int level, int) {
    if (save) {
        if (!node) return;
        ctrl.SetAttributeEnum("protocol", protocol, node, kProtocolNames);
        ctrl.SetAttributeLong("lengths", lengths, node);
        ctrl.SetAttributeBOOL("zeroFill", zeroFill, node);
        if (level > 0) {
            // Widths are stored as an index but written in points. The formula gives 8, 12 and 16
            // tenths for 1, 2 and 3; for 0 it would give 4 tenths, which reading does not know and
            // would turn into index 2, so 0 has its own text.
            if (barWidth == 0)
                ctrl.SetAttributeString("barWidth", "0.6pt", node);
            else
                ctrl.SetAttributeString("barWidth", CNgxCtrl::PtdpiToPt(barWidth * 4 + 4), node);
        }
        ctrl.SetAttributeEnum("barRatio", barRatio, node, "1:3,1:2.5,1:2");
        ctrl.SetAttributeBOOL("humanReadable", humanReadable, node);
        ctrl.SetAttributeEnum("humanReadableAlignment", humanReadableAlignment, node, kAlignNames);
        ctrl.SetAttributeBOOL("checkDigit", checkDigit, node);
        ctrl.SetAttributeBOOL("autoLengths", autoLengths, node);
        ctrl.SetAttributeBOOL("margin", margin, node);
        ctrl.SetAttributeBOOL("sameLengthBar", sameLengthBar, node);
        ctrl.SetAttributeBOOL("bearerBar", bearerBar, node);
        // Only Codabar writes its frame letters and only EAN128 its parentheses setting. For other
        // protocols the values are not kept by the file and read back as 0 and true.
        if (protocol == kProtoCodabar)
            ctrl.SetAttributeEnum("startstopCode", startstopCode, node, "manual,A,B,C,D,a,b,c,d");
        if (protocol == kProtoEan128) ctrl.SetAttributeBOOL("removeParentheses", removeParentheses, node);
        return;
    }
    protocol = ReadEnum(ctrl, "protocol", node, kProtocolNames, 0);
    // Clamped while still 64 bits wide, so a huge number ends at 65535 and cannot wrap when
    // narrowed.
    lengths = int32_t(std::clamp<int64_t>(ReadLong(ctrl, "lengths", node, 0), 0, 65535));
    zeroFill = ReadBool(ctrl, "zeroFill", node, false);
    const int64_t width = ctrl.GetAttributeLength("barWidth", node, u"0.8pt");
    // Inverse of the saved widths in tenths of a point: "0.6pt" is 0, "0.8pt" is 1, "1.6pt" is 3.
    // Any other width, 1.2pt among them, becomes 2, while a missing attribute reads as 0.8pt and
    // so gives 1.
    barWidth = width == 6 ? 0 : width == 8 ? 1 : width == 16 ? 3 : 2;
    barRatio = ReadEnum(ctrl, "barRatio", node, "1:3,1:2.5,1:2", 0);
    humanReadable = ReadBool(ctrl, "humanReadable", node, false);
    humanReadableAlignment = ReadEnum(ctrl, "humanReadableAlignment", node, kAlignNames, 0);
    checkDigit = ReadBool(ctrl, "checkDigit", node, true);
    autoLengths = ReadBool(ctrl, "autoLengths", node, true);
    startstopCode = ReadEnum(ctrl, "startstopCode", node, "manual,A,B,C,D,a,b,c,d", 0);
    margin = ReadBool(ctrl, "margin", node, true);
    removeParentheses = ReadBool(ctrl, "removeParentheses", node, true);
    sameLengthBar = ReadBool(ctrl, "sameLengthBar", node, false);
    bearerBar = ReadBool(ctrl, "bearerBar", node, true);
}

// Filters the data into accepted and returns whether it passed. IMB and Newpost are settled here;
// the rest goes to Bcd_CheckData, with Codabar data framed for the call and unframed afterwards.
// The result depends only on the arguments and the interface language, not on the fields of the
// object.
bool CBcdData::CheckData(unsigned proto, const std::string& data, std::string& accepted, bool checkLength,
                         bool, bool linked, int startstop) const {
    accepted.clear();
    std::string work = data;
    // Start/stop values 1 to 8 are the letters A to D and a to d of the attribute list. Value 0,
    // "manual", means the data brings its own frame, so nothing is added or removed.
    const bool codabarFrame = proto == kProtoCodabar && startstop > 0 && startstop <= 8;
    if (codabarFrame) {
        // Frame letters typed into the data are taken out first, or they would stand inside the
        // frame added below. Linked data keeps them.
        if (!linked) {
            std::string kept;
            for (char c : work)
                if (!((c >= 'A' && c <= 'D') || (c >= 'a' && c <= 'd'))) kept += c;
            work = kept;
        }
        // Upper and lower case choices give the same capital: 2 ("B") and 6 ("b") both give 'A' +
        // 1, so "123" is checked as "B123B".
        const char letter = char('A' + (startstop - 1) % 4);
        work = std::string(1, letter) + work + letter;
    } else if (proto == kProtoImb) {
        // Anything but digits is dropped silently and the answer is true even for an empty result;
        // the digit count is the business of CheckDataLength.
        for (char c : data)
            if (c >= '0' && c <= '9') accepted += c;
        return true;
    } else if (proto == kProtoNewpost) {
        accepted = data;
        if (!checkLength) return true;
        // Too long data is cut for the caller but still refused: 120 bytes leave 99 in accepted
        // and return false, because the verdict looks at the original size.
        if (accepted.size() > 99) accepted.resize(99);
        return !data.empty() && data.size() <= 99;
    }
    // The interface language decides which bytes pair into a double-byte
    // character; such a character is dropped whole, never byte by byte.
    const int ok = Bcd_CheckData(int(proto), work.c_str(), accepted, checkLength ? 1 : 0, 0, Ngx::m_LangID);
    if (codabarFrame) {
        // Takes off the frame added for the check, so "B123B" is handed back as "123". With fewer
        // than two characters left there is no complete frame to remove, and the subtraction would
        // wrap below zero.
        if (accepted.size() >= 2)
            accepted = accepted.substr(1, accepted.size() - 2);
        else
            accepted.clear();
    }
    return ok != 0;
}

bool CBcdData::CheckDataLength(unsigned proto, int length) {
    // IMB knows four separate lengths, not a range: 22 lies between the limits GetDataLength
    // reports but is refused here.
    if (proto == kProtoImb) return length == 20 || length == 25 || length == 29 || length == 31;
    if (proto == kProtoNewpost) return length >= 1 && length <= 99;
    return Bcd_CheckDataLength(int(proto), length) != 0;
}

// Newpost and IMB return false although both limits are filled in, so the result alone does not
// tell whether there are limits to use.
bool CBcdData::GetDataLength(unsigned proto, int& minimum, int& maximum) {
    minimum = maximum = 0;
    if (proto == kProtoNewpost) {
        minimum = 1;
        maximum = 99;
        return false;
    }
    if (proto == kProtoImb) {
        minimum = 20;
        maximum = 31;
        return false;
    }
    return Bcd_GetProtocolLimit(int(proto), &minimum, &maximum) != 0;
}

// Returns 0 when the frame is in order or the data is empty, 15854 when the first or last
// character is not A to D, and 15855 when such a letter stands in between. "A12B" gives 0, "12A"
// gives 15854 and "A1C2B" gives 15855. Only capitals count as frame letters.
int CBcdData::CheckCodabar(const std::string& data, bool) {
    if (data.empty()) return 0;
    auto isFrame = [](signed char c) { return c >= 'A' && c <= 'D'; };
    if (!isFrame(data.front()) || !isFrame(data.back())) return 15854;
    // One or two frame letters have nothing between them to look at.
    if (data.size() < 3) return 0;
    for (size_t i = 1; i + 1 < data.size(); ++i)
        if (isFrame(data[i])) return 15855;
    return 0;
}

// ---- CBcdQrcodeData ----

void CBcdQrcodeData::LoadProfile() {
    // The removal kind starts at 17 but stays dormant while separate is false. It is then not
    // written either, so after a save and load it is 0.
    mbcs = 0;
    changeVersionDrag = false;
    verAuto = true;
    version = 1;
    jointVertically = false;
    model = 1;
    eccLevel = 1;
    cellSize = 4;
    separate = false;
    removeCharKind = 17;
    removeCharString.clear();
    joint = false;
    jointCount = 16;
    jointAuto = false;
    jointSpace = 8;
}

namespace {
// Names and pages run in parallel: position 1 is "932" in one and 932 in the other, and "auto"
// stands for page 0. An entry added to one needs its partner in the other, and the fixed bound of
// 7 in SerializeXML has to follow.
const char kMbcsNames[] = "auto,932,936,949,950,874,65001";
const int kMbcsPages[] = {0, 932, 936, 949, 950, 874, 65001};
}  // namespace

// A page that the file format cannot name counts as auto, for example 1252 gives 0. The barcode
// object converts its numbering areas with this value when saving, so that the positions fit the
// page named in the file.
int CBcdQrcodeData::StoredCodePage() const {
    return std::find(std::begin(kMbcsPages), std::end(kMbcsPages), mbcs) != std::end(kMbcsPages) ? mbcs : 0;
}

void CBcdQrcodeData::SerializeXML(CNgxCtrl& ctrl, xmlNodePtr parent, bool save) {
    xmlNodePtr node = StyleNode(ctrl, parent, "barcode:qrcodeStyle", save);
    if (save) {
        if (!node) return;
        ctrl.SetAttributeEnum("model", model, node, "1,2,MICRO,GS1");
        ctrl.SetAttributeEnum("eccLevel", eccLevel, node, "7%,15%,25%,30%");
        ctrl.SetAttributeEnum("cellSize", cellSize, node, kCellNames);
        // The search always finds an entry, because StoredCodePage returns only pages of the
        // table: 949 gives index 3.
        int index = 0;
        for (int i = 0; i < 7; ++i)
            if (kMbcsPages[i] == StoredCodePage()) index = i;
        ctrl.SetAttributeEnum("mbcs", index, node, kMbcsNames);
        // There is no attribute for separate itself. Reading derives it from a removal kind above
        // 0, so the kind has to be left out when the setting is off.
        if (separate) {
            ctrl.SetAttributeLong("removeCharKind", removeCharKind, node);
            // The string counts only when bit 32 is set: kind 49 (32 + 16 + 1) writes it, kind 17
            // does not.
            if (removeCharKind & 32) ctrl.SetAttributeString("removeCharString", removeCharString, node);
        }
        ctrl.SetAttributeString("joint", BcdJointText::Write(joint, jointAuto, jointCount, true), node);
        if (joint) {
            ctrl.SetAttributeLong("jointSpace", jointSpace, node);
            ctrl.SetAttributeBOOL("jointVertically", jointVertically, node);
        }
        // The drag setting goes with a fixed version only. After saving an automatic version it
        // reads back as true, whatever it was.
        if (verAuto) {
            ctrl.SetAttributeString("version", "auto", node);
        } else {
            ctrl.SetAttributeLong("version", version, node);
            ctrl.SetAttributeBOOL("changeVersionDrag", changeVersionDrag, node);
        }
        return;
    }
    // The defaults are positions in the lists, not the names: model 1 is the name "2" and level 1
    // is "15%".
    model = ReadEnum(ctrl, "model", node, "1,2,MICRO,GS1", 1);
    eccLevel = ReadEnum(ctrl, "eccLevel", node, "7%,15%,25%,30%", 1);
    cellSize = ReadEnum(ctrl, "cellSize", node, kCellNames, 4);
    const int index = ReadEnum(ctrl, "mbcs", node, kMbcsNames, 0);
    mbcs = (index >= 0 && index < 7) ? kMbcsPages[index] : 0;
    // The range keeps the six bits in use. It is a clamp and not a mask, so 64 becomes 63 with
    // every bit set, not 0.
    removeCharKind = int32_t(std::clamp<int64_t>(ReadLong(ctrl, "removeCharKind", node, 0), 0, 63));
    separate = removeCharKind > 0;
    removeCharString = ReadString(ctrl, "removeCharString", node, u"");
    BcdJointText::Read(ReadString(ctrl, "joint", node, u"1"), joint, jointAuto, jointCount, 16, true);
    jointSpace = int32_t(std::clamp<int64_t>(ReadLong(ctrl, "jointSpace", node, 8), 1, 99));
    jointVertically = ReadBool(ctrl, "jointVertically", node, false);
    const std::u16string v = ReadString(ctrl, "version", node, u"auto");
    if (v == u"auto") {
        verAuto = true;
        // The version is a placeholder while verAuto is set, held inside the valid range 1 to 40.
        version = 1;
    } else {
        verAuto = false;
        // Text that is neither "auto" nor a number does not fall back to auto: "abc" gives the
        // fixed version 1, and "99" gives 40.
        version = std::clamp(LeadingNumber(v), 1, 40);
    }
    changeVersionDrag = ReadBool(ctrl, "changeVersionDrag", node, true);
}

// The text is handed back unchanged; only its length can fail, and only when asked for. Length is
// counted in UTF-16 units, so a surrogate pair counts as two.
bool CBcdQrcodeData::CheckData(unsigned, const std::u16string& data, std::u16string& accepted,
                               bool checkLength, bool countSingle) const {
    accepted = data;
    if (!checkLength) return true;
    std::u16string work = data;
    // Each mark takes more off the length than it occupies: 4 for the two units of "[>", 2 for the
    // single ">".
    const std::u16string mark = countSingle ? u">" : u"[>";
    long k = 0;
    for (size_t pos = work.find(mark); pos != std::u16string::npos; pos = work.find(mark, pos)) {
        ++k;
        // Blanking the mark in the working copy lets the next search start at the same position
        // without finding it again, and keeps all later positions in place.
        for (size_t i = 0; i < mark.size(); ++i) work[pos + i] = u' ';
    }
    // "ab[>12" has 6 units and one mark, so it counts as 2 and may pass. "[>1" counts as 3 - 4 =
    // -1 and is refused, which is why the count is signed.
    const long length = long(data.size()) - (countSingle ? 2 : 4) * k;
    return length >= 1 && length <= kMaxLength;
}

// ---- CBcdDataMatrixData ----

void CBcdDataMatrixData::LoadProfile() {
    *this = CBcdDataMatrixData();
}

// Follows the QR Code scheme for removal and joining: the kind is written only when separate is
// set, the gap and direction only when joined.
void CBcdDataMatrixData::SerializeXML(CNgxCtrl& ctrl, xmlNodePtr parent, bool save) {
    xmlNodePtr node = StyleNode(ctrl, parent, "barcode:datamatrixStyle", save);
    if (save) {
        if (!node) return;
        ctrl.SetAttributeEnum("model", model, node, "square,rectangular");
        ctrl.SetAttributeEnum("cellSize", cellSize, node, kCellNames);
        ctrl.SetAttributeEnum("macro", macro, node, "none,05,06");
        ctrl.SetAttributeBOOL("fnc01", fnc01, node);
        if (separate) {
            ctrl.SetAttributeLong("removeCharKind", removeCharKind, node);
            if (removeCharKind & 32) ctrl.SetAttributeString("removeCharString", removeCharString, node);
        }
        ctrl.SetAttributeString("joint", BcdJointText::Write(joint, jointAuto, jointCount, true), node);
        if (joint) {
            ctrl.SetAttributeLong("jointSpace", jointSpace, node);
            ctrl.SetAttributeBOOL("jointVertically", jointVertically, node);
        }
        return;
    }
    model = ReadEnum(ctrl, "model", node, "square,rectangular", 0);
    cellSize = ReadEnum(ctrl, "cellSize", node, kCellNames, 4);
    macro = ReadEnum(ctrl, "macro", node, "none,05,06", 0);
    fnc01 = ReadBool(ctrl, "fnc01", node, false);
    removeCharKind = int32_t(std::clamp<int64_t>(ReadLong(ctrl, "removeCharKind", node, 0), 0, 63));
    removeCharString = ReadString(ctrl, "removeCharString", node, u"");
    // Derived from the clamped kind, so a negative number in the file leaves separate off.
    separate = removeCharKind > 0;
    BcdJointText::Read(ReadString(ctrl, "joint", node, u"1"), joint, jointAuto, jointCount, 16, true);
    jointSpace = int32_t(std::clamp<int64_t>(ReadLong(ctrl, "jointSpace", node, 8), 1, 99));
    jointVertically = ReadBool(ctrl, "jointVertically", node, false);
}

bool CBcdDataMatrixData::CheckData(unsigned, const std::string& data, std::string& accepted, bool checkLength,
                                   bool) const {
    // The bytes pass through unfiltered, and the length is judged only on request.
    accepted = data;
    return !checkLength || CheckDataLength(0, int(data.size()));
}

// ---- CBcdPdf417Data ----

void CBcdPdf417Data::LoadProfile() {
    *this = CBcdPdf417Data();
}

// Rows and columns each have an automatic mode, spelled "auto" in place of the number. Joining has
// none, so the shared joint text is used with auto switched off in both directions.
void CBcdPdf417Data::SerializeXML(CNgxCtrl& ctrl, xmlNodePtr parent, bool save) {
    xmlNodePtr node = StyleNode(ctrl, parent, "barcode:pdf417Style", save);
    if (save) {
        if (!node) return;
        ctrl.SetAttributeEnum("model", model, node, "standard,truncate,micro");
        ctrl.SetAttributeString("width", CNgxCtrl::PtdpiToPt(width), node);
        ctrl.SetAttributeLong("aspect", aspect, node);
        if (rowAuto)
            ctrl.SetAttributeString("row", "auto", node);
        else
            ctrl.SetAttributeLong("row", row, node);
        if (columnAuto)
            ctrl.SetAttributeString("column", "auto", node);
        else
            ctrl.SetAttributeLong("column", column, node);
        ctrl.SetAttributeEnum("eccLevel", eccLevel, node, "auto,0,1,2,3,4,5,6,7,8");
        ctrl.SetAttributeString("joint", BcdJointText::Write(joint, false, jointCount, false), node);
        if (joint) {
            ctrl.SetAttributeLong("jointSpace", jointSpace, node);
            ctrl.SetAttributeBOOL("jointVertically", jointVertically, node);
        }
        return;
    }
    model = ReadEnum(ctrl, "model", node, "standard,truncate,micro", 0);
    // Lengths come back in tenths of a point: the default gives 12, and the bounds hold the width
    // between 0.1pt and 72pt.
    width =
        int32_t(std::clamp<int64_t>(ctrl.GetAttributeLength("width", node, u"1.2pt"), 1, 720));
    aspect = int32_t(std::clamp<int64_t>(ReadLong(ctrl, "aspect", node, 3), 1, 99));
    const std::u16string r = ReadString(ctrl, "row", node, u"auto");
    rowAuto = r == u"auto";
    // In automatic mode the field still gets a valid number, 90 here and 4 for the columns.
    // Otherwise "120" becomes 90 and unreadable text becomes 1.
    row = rowAuto ? 90 : std::clamp(LeadingNumber(r), 1, 90);
    const std::u16string c = ReadString(ctrl, "column", node, u"auto");
    columnAuto = c == u"auto";
    column = columnAuto ? 4 : std::clamp(LeadingNumber(c), 1, 30);
    eccLevel = ReadEnum(ctrl, "eccLevel", node, "auto,0,1,2,3,4,5,6,7,8", 0);
    bool unusedAuto = false;
    // The auto result is always false here and is dropped. A file that says "auto" gives two
    // joined symbols.
    BcdJointText::Read(ReadString(ctrl, "joint", node, u"1"), joint, unusedAuto, jointCount, 99, false);
    jointSpace = int32_t(std::clamp<int64_t>(ReadLong(ctrl, "jointSpace", node, 8), 1, 99));
    jointVertically = ReadBool(ctrl, "jointVertically", node, false);
}

bool CBcdPdf417Data::CheckData(unsigned, const std::string& data, std::string& accepted, bool checkLength,
                               bool) const {
    accepted = data;
    // Between 1 and 5000 bytes when the length is checked; without that check even empty data
    // passes.
    return !checkLength || (!data.empty() && data.size() <= 5000);
}

// ---- CBcdAztecCodeData ----

void CBcdAztecCodeData::LoadProfile() {
    *this = CBcdAztecCodeData();
}

// Several switches are converted explicitly between numbers and booleans here, since the attribute
// calls and the joint text work with booleans.
void CBcdAztecCodeData::SerializeXML(CNgxCtrl& ctrl, xmlNodePtr parent, bool save) {
    xmlNodePtr node = StyleNode(ctrl, parent, "barcode:azteccodeStyle", save);
    if (save) {
        if (!node) return;
        ctrl.SetAttributeEnum("model", model, node, "FULLRANGE,COMPACT,AUTO");
        ctrl.SetAttributeEnum("cellSize", cellSize, node, kCellNames);
        ctrl.SetAttributeLong("eccPercent", eccPercent, node);
        // An automatic size is expressed by leaving the attribute out. Reading then finds 0 and
        // sets symbolSizeAuto, so size 0 cannot come back as a fixed size.
        if (!symbolSizeAuto) {
            ctrl.SetAttributeLong("symbolSize", symbolSize, node);
            ctrl.SetAttributeBOOL("changeSymbolSizeDrag", changeSymbolSizeDrag != 0, node);
        }
        if (separate) {
            ctrl.SetAttributeLong("removeCharKind", removeCharKind, node);
            if (removeCharKind & 32) ctrl.SetAttributeString("removeCharString", removeCharString, node);
        }
        ctrl.SetAttributeString("joint", BcdJointText::Write(joint != 0, jointAuto != 0, jointCount, true),
                                node);
        if (joint) {
            ctrl.SetAttributeLong("jointSpace", jointSpace, node);
            ctrl.SetAttributeBOOL("jointVertically", jointVertically != 0, node);
            ctrl.SetAttributeString("jointMessageID", jointMessageID, node);
        }
        return;
    }
    model = ReadEnum(ctrl, "model", node, "FULLRANGE,COMPACT,AUTO", 0);
    cellSize = ReadEnum(ctrl, "cellSize", node, kCellNames, 4);
    eccPercent = int32_t(std::clamp<int64_t>(ReadLong(ctrl, "eccPercent", node, 0), 0, 99));
    symbolSize = int32_t(std::clamp<int64_t>(ReadLong(ctrl, "symbolSize", node, 0), 0, 32));
    changeSymbolSizeDrag = ReadBool(ctrl, "changeSymbolSizeDrag", node, false) ? 1 : 0;
    symbolSizeAuto = symbolSize == 0 ? 1 : 0;
    removeCharKind = int32_t(std::clamp<int64_t>(ReadLong(ctrl, "removeCharKind", node, 0), 0, 63));
    removeCharString = ReadString(ctrl, "removeCharString", node, u"");
    separate = removeCharKind > 0 ? 1 : 0;
    // Read takes references to bool, so the values pass through locals before they reach the
    // fields.
    bool j = false, ja = false;
    // Up to 26 joined symbols are kept here, against 16 for QR Code and Data Matrix.
    BcdJointText::Read(ReadString(ctrl, "joint", node, u"1"), j, ja, jointCount, 26, true);
    joint = j;
    jointAuto = ja;
    // The gap only spaces symbols apart; a bound keeps the sizes within int.
    jointSpace = int32_t(std::clamp<int64_t>(ReadLong(ctrl, "jointSpace", node, 8), 0, 999));
    jointVertically = ReadBool(ctrl, "jointVertically", node, false) ? 1 : 0;
    jointMessageID = ReadString(ctrl, "jointMessageID", node, u"");
}

bool CBcdAztecCodeData::CheckData(unsigned, const std::string& data, std::string& accepted, bool checkLength,
                                  bool) const {
    accepted = data;
    // An empty text fails only when the length is checked, as with PDF417.
    return !checkLength || (!data.empty() && data.size() <= 99632);
}

// ---- CBcdMaxicodeData ----

void CBcdMaxicodeData::LoadProfile() {
    // The whole-object reset below would clear this field, so it is carried across. Reading XML,
    // in contrast, sets it to 0.
    const int32_t keep = reserved;
    *this = CBcdMaxicodeData();
    reserved = keep;
}

void CBcdMaxicodeData::SerializeXML(CNgxCtrl& ctrl, xmlNodePtr parent, bool save) {
    xmlNodePtr node = StyleNode(ctrl, parent, "barcode:maxicodeStyle", save);
    if (save) {
        if (!node) return;
        ctrl.SetAttributeEnum("model", model, node, "2,3,4,5");
        // Written without BcdJointText but in the same form, count or "1", because reading goes
        // through the shared Read.
        if (joint) {
            ctrl.SetAttributeLong("joint", jointCount, node);
            ctrl.SetAttributeLong("jointSpace", jointSpace, node);
            ctrl.SetAttributeBOOL("jointVertically", jointVertically, node);
        } else {
            ctrl.SetAttributeString("joint", "1", node);
        }
        return;
    }
    // Default 2 is a position and stands for the name "4".
    model = ReadEnum(ctrl, "model", node, "2,3,4,5", 2);
    reserved = 0;
    bool unusedAuto = false;
    BcdJointText::Read(ReadString(ctrl, "joint", node, u"1"), joint, unusedAuto, jointCount, 8, false);
    jointSpace = int32_t(std::clamp<int64_t>(ReadLong(ctrl, "jointSpace", node, 8), 1, 99));
    jointVertically = ReadBool(ctrl, "jointVertically", node, false);
}

bool CBcdMaxicodeData::CheckData(unsigned, const std::string& data, std::string& accepted, bool, bool) const {
    accepted = data;
    // Only empty data is refused, whether or not a length check is asked for.
    return !data.empty();
}

// ---- CBcdRssData ----

void CBcdRssData::LoadProfile() {
    autoAdd01 = true;
    margin = true;
    model = 0;
    lengths = 10;
    barWidth = 1;
    humanReadableAlignment = 1;
    humanReadable = true;
    autoLengths = true;
    column = 4;
}

namespace {
// The two expanded models have to stay at positions 5 and 6: the data and length checks treat 5
// and above as expanded.
const char kRssModels[] =
    "RSS14Standard,RSS14Truncated,RSS14Stacked,RSS14StackedOmini,RSSLimited,RSSExpanded,RSSExpandedStacked";

// The stored index travels as tenths of a point; the reading default "0.8pt"
// gives 8, outside the table, and any index outside 0..3 becomes 1 (0.8 pt).
int32_t ReadModuleIndex(CNgxCtrl& ctrl, xmlNodePtr node) {
    const int64_t v = ctrl.GetAttributeLength("barWidth", node, u"0.8pt");
    return (v >= 0 && v <= 3) ? int32_t(v) : 1;
}
}  // namespace

void CBcdRssData::SerializeXML(CNgxCtrl& ctrl, xmlNodePtr parent, bool save) {
    xmlNodePtr node = StyleNode(ctrl, parent, "barcode:rssStyle", save);
    if (save) {
        if (!node) return;
        ctrl.SetAttributeEnum("model", model, node, kRssModels);
        ctrl.SetAttributeBOOL("margin", margin, node);
        ctrl.SetAttributeBOOL("autoLengths", autoLengths, node);
        ctrl.SetAttributeLong("lengths", lengths, node);
        // The index itself is written as tenths of a point, so 3 becomes 0.3pt and ReadModuleIndex
        // gets 3 back. It is not the real width of a bar.
        ctrl.SetAttributeString("barWidth", CNgxCtrl::PtdpiToPt(barWidth), node);
        ctrl.SetAttributeLong("column", column, node);
        ctrl.SetAttributeBOOL("humanReadable", humanReadable, node);
        ctrl.SetAttributeEnum("humanReadableAlignment", humanReadableAlignment, node, kAlignNames);
        ctrl.SetAttributeBOOL("autoAdd01", autoAdd01, node);
        return;
    }
    model = ReadEnum(ctrl, "model", node, kRssModels, 0);
    margin = ReadBool(ctrl, "margin", node, true);
    autoLengths = ReadBool(ctrl, "autoLengths", node, true);
    lengths = int32_t(std::clamp<int64_t>(ReadLong(ctrl, "lengths", node, 10), 0, 999));
    barWidth = ReadModuleIndex(ctrl, node);
    column = int32_t(std::clamp<int64_t>(ReadLong(ctrl, "column", node, 4), 1, 22));
    humanReadable = ReadBool(ctrl, "humanReadable", node, true);
    humanReadableAlignment = ReadEnum(ctrl, "humanReadableAlignment", node, kAlignNames, 1);
    autoAdd01 = ReadBool(ctrl, "autoAdd01", node, true);
}

// Characters outside the model's set are left out of accepted and make the result false, so a
// caller gets a filtered text even on refusal: "01-23" in a digit model gives "0123" and false.
// The length is not judged here.
bool CBcdRssData::CheckData(unsigned, const std::string& data, std::string& accepted, bool, bool, int m,
                            bool bareGtin) {
    accepted.clear();
    bool ok = true;
    if (m >= 5) {
        // Expanded models take letters, digits, this punctuation, the space and the FNC1 byte
        // 0xD1. Square brackets are not among them, which matters to the composite check.
        static const std::string kPunct = "!\"%&'()*+,-./:;<=>?_ ";
        for (char c : data) {
            const unsigned char u = static_cast<unsigned char>(c);
            if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                kPunct.find(c) != std::string::npos || u == 0xD1)
                accepted += c;
            else
                ok = false;
        }
        return ok;
    }
    for (char c : data) {
        if (c >= '0' && c <= '9')
            accepted += c;
        else
            ok = false;
    }
    // Digit models expect the identifier 01 in front. A bare number without it passes only when
    // the caller says so.
    if (bareGtin) return ok;
    return ok && accepted.size() >= 2 && accepted.compare(0, 2, "01") == 0;
}

bool CBcdRssData::CheckDataLength(unsigned, int length, int m) const {
    int minimum = 0, maximum = 0;
    GetDataLengthModel(minimum, maximum, m);
    return length >= minimum && length <= maximum;
}

bool CBcdRssData::GetDataLengthModel(int& minimum, int& maximum, int m) {
    // Digit models hold 3 to 15 characters, the upper end being "01" plus 13 digits without a
    // check digit. Expanded models hold 1 to 74.
    minimum = m < 5 ? 3 : 1;
    maximum = m < 5 ? 15 : 74;
    return true;
}

int CBcdRssData::GetBarRow() const {
    // The row count sits in the first two entries, low byte first: 5 and 1 give 5 + 256 = 261. A
    // pattern too short to hold it counts as no rows.
    return symbolPattern.size() < 2 ? 0 : int(uint16_t(symbolPattern[0] | (symbolPattern[1] << 8)));
}

bool CBcdGs1CompositeData::GetDataLengthModel(int& minimum, int& maximum, int m) {
    // By pairs of models: the DataBar ones, then EAN-13, EAN-8, UPC-A, UPC-E and GS1-128.
    static const int kLimits[13][2] = {{3, 15}, {3, 15}, {3, 15}, {3, 15}, {3, 15}, {1, 74}, {1, 74},
                                       {12, 12}, {7, 7}, {11, 11}, {6, 6}, {1, 48}, {1, 48}};
    // Models come in pairs that share their limits: 14 and 15 give row 7, EAN-13 with exactly 12
    // digits. Past the table the arguments are left untouched, so callers must set them
    // beforehand.
    const int half = m / 2;
    if (half > 12) return true;
    minimum = half < 0 ? 3 : kLimits[half][0];
    maximum = half < 0 ? 15 : kLimits[half][1];
    return true;
}

bool CBcdGs1CompositeData::CheckDataLength(unsigned, int length, int m) const {
    // These starting values remain in force for a model beyond the table.
    int minimum = 3, maximum = 15;
    GetDataLengthModel(minimum, maximum, m);
    return length >= minimum && length <= maximum;
}

// Application identifiers with the most data characters they carry.
const AiRow ai[kAiRows] = {
    {"00", 18},   {"01", 14},   {"02", 14},   {"10", 20},   {"11", 6},    {"12", 6},    {"13", 6},
    {"15", 6},    {"16", 6},    {"17", 6},    {"20", 2},    {"21", 20},   {"22", 29},   {"230", 19},
    {"231", 19},  {"232", 19},  {"233", 19},  {"234", 19},  {"235", 19},  {"236", 19},  {"237", 19},
    {"238", 19},  {"239", 19},  {"240", 30},  {"241", 30},  {"242", 6},   {"243", 20},  {"250", 30},
    {"251", 30},  {"252", 27},  {"253", 30},  {"254", 20},  {"255", 25},  {"30", 8},    {"37", 8},
    {"3900", 15}, {"3901", 15}, {"3902", 15}, {"3903", 15}, {"3904", 15}, {"3905", 15}, {"3906", 15},
    {"3907", 15}, {"3908", 15}, {"3909", 15}, {"3910", 18}, {"3911", 18}, {"3912", 18}, {"3913", 18},
    {"3914", 18}, {"3915", 18}, {"3916", 18}, {"3917", 18}, {"3918", 18}, {"3919", 18}, {"3920", 15},
    {"3921", 15}, {"3922", 15}, {"3923", 15}, {"3924", 15}, {"3925", 15}, {"3926", 15}, {"3927", 15},
    {"3928", 15}, {"3929", 15}, {"3930", 18}, {"3931", 18}, {"3932", 18}, {"3933", 18}, {"3934", 18},
    {"3935", 18}, {"3936", 18}, {"3937", 18}, {"3938", 18}, {"3939", 18}, {"400", 30},  {"401", 30},
    {"402", 17},  {"403", 30},  {"410", 13},  {"411", 13},  {"412", 13},  {"413", 13},  {"414", 13},
    {"415", 13},  {"420", 20},  {"421", 12},  {"422", 3},   {"423", 15},  {"424", 3},   {"425", 3},
    {"426", 3},   {"427", 3},   {"7001", 13}, {"7002", 30}, {"7003", 10}, {"7004", 4},  {"7005", 12},
    {"7006", 6},  {"7007", 12}, {"7008", 3},  {"7009", 10}, {"7010", 2},  {"7030", 30}, {"7031", 30},
    {"7032", 30}, {"7033", 30}, {"7034", 30}, {"7035", 30}, {"7036", 30}, {"7037", 30}, {"7038", 30},
    {"7039", 30}, {"710", 20},  {"711", 20},  {"712", 20},  {"713", 20},  {"8001", 14}, {"8002", 20},
    {"8003", 30}, {"8004", 30}, {"8005", 6},  {"8006", 18}, {"8007", 30}, {"8008", 12}, {"8010", 30},
    {"8017", 18}, {"8018", 18}, {"8019", 10}, {"8020", 25}, {"8100", 6},  {"8101", 10}, {"8102", 2},
    {"8110", 70}, {"8200", 70}, {"90", 30},   {"91", 30},   {"92", 30},   {"93", 30},   {"94", 30},
    {"95", 30},   {"96", 30},   {"97", 30},   {"98", 30},   {"99", 30},
};

namespace {
// The same byte that the DataBar check lets through for expanded models.
constexpr char kFnc1 = char(0xD1);
}  // namespace

// Turns encoder data into readable text by putting application identifiers in parentheses and
// dropping FNC1 bytes. With check digit 1, "011234567890123" becomes "(01)12345678901231". A
// negative check digit means none is to be added.
std::string CBcdRssData::CreateGtinString(const std::string& input, int checkDigit) {
    std::string data = input;
    // The encoder computes the check digit of a leading (01) given with 13
    // digits whenever no fourteenth digit follows them (the data ends, or an
    // FNC1 or any other character comes next), so the text shows the digit
    // the symbol has; a fourteenth digit is the check digit itself.
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    const bool gtin13 = data.size() >= 15 && data.compare(0, 2, "01") == 0 &&
                        std::all_of(data.begin() + 2, data.begin() + 15, digit) &&
                        (data.size() == 15 || !digit(data[15]));
    // Position 15 is right behind "01" and the 13 digits. The insertion has to come before result
    // is copied, so that both strings start out alike.
    if (checkDigit >= 0 && gtin13) data.insert(15, std::to_string(checkDigit));
    std::string result = data;
    // The position i runs through data, which no longer changes, while o is the shift of result
    // against it. Every insertion or removal must adjust o, so that i + o keeps pointing at the
    // same character.
    long i = 0, o = 0;
    const long n = long(data.size());
    // An identifier needs at least two characters, so a single last one is never examined and
    // stays in the text.
    while (i < n - 1) {
        if (data[size_t(i)] == kFnc1) {
            result.erase(size_t(i + o), 1);
            ++i;
            --o;
            continue;
        }
        const AiRow* match = nullptr;
        for (const AiRow& row : ai)
            if (data.compare(size_t(i), std::char_traits<char>::length(row.code), row.code) == 0) {
                match = &row;
                break;
            }
        if (match) {
            const long len = long(std::char_traits<char>::length(match->code));
            result.insert(size_t(i + o), 1, '(');
            // The identifier has already moved by one through the opening parenthesis, hence the
            // extra 1.
            result.insert(size_t(i + o + 1 + len), 1, ')');
            o += 2;
            i += len;
            long j = i;
            // The table gives the longest field, cut here at the end of the data. An FNC1 inside
            // ends the field earlier: "10AB", FNC1, "21X" becomes "(10)AB(21)X".
            const long stop = std::min(n, i + match->length);
            bool fnc = false;
            for (; j < stop; ++j)
                if (data[size_t(j)] == kFnc1) {
                    result.erase(size_t(j + o), 1);
                    --o;
                    i = j + 1;
                    fnc = true;
                    break;
                }
            // A field without FNC1 is taken at full length, and the next identifier is expected
            // right behind it. An FNC1 standing there is removed at the top of the loop.
            if (!fnc) i = stop;
            continue;
        }
        bool ranged = false;
        // These four-digit identifiers are handled by ranges, as the table does not list them.
        if (i + 4 <= n) {
            const std::string four = data.substr(size_t(i), 4);
            const bool digits =
                std::all_of(four.begin(), four.end(), [](char c) { return c >= '0' && c <= '9'; });
            const int v = digits ? std::atoi(four.c_str()) : -1;
            if ((v >= 3100 && v <= 3169) || (v >= 3200 && v <= 3379) || (v >= 3400 && v <= 3569) ||
                (v >= 3600 && v <= 3699)) {
                result.insert(size_t(i + o), 1, '(');
                result.insert(size_t(i + o + 5), 1, ')');
                o += 2;
                // Four identifier digits and six of data: "3103001250" becomes "(3103)001250".
                // With shorter data i passes the end, which simply stops the loop.
                i += 10;
                ranged = true;
            }
        }
        // Without a known identifier there is no telling where the field ends, so the rest is left
        // as it stands.
        if (!ranged) break;
    }
    // The loop never looks at the last character, so an FNC1 there has to be removed separately.
    if (!result.empty() && result.back() == kFnc1) result.pop_back();
    return result;
}

// ---- CBcdGs1CompositeData ----

void CBcdGs1CompositeData::LoadProfile() {
    model = 0;
    margin = true;
    removeParentheses = true;
    autoAdd01 = true;
    lengths = 10;
    autoLengths = true;
    zeroFill = false;
    column = 4;
    barWidth = 1;
    humanReadable = true;
    humanReadableAlignment = 1;
    aspect = 3;
}

namespace {
// Other methods compute with these positions: 0 to 13 are DataBar, 14 to 21 EAN and UPC, 22 to 24
// GS1-128. Below 22 an even position is CCA and the odd one after it CCB. A name inserted in the
// middle would break the limits, the linear protocol, the encoder index and the component type.
const char kCompositeModels[] =
    "GS1DatabarOmniCCA,GS1DatabarOmniCCB,GS1DatabarTruncatedCCA,GS1DatabarTruncatedCCB,GS1DatabarStackedCCA,"
    "GS1DatabarStackedCCB,GS1DatabarStackedOmniCCA,GS1DatabarStackedOmniCCB,GS1DatabarLimitedCCA,"
    "GS1DatabarLimitedCCB,GS1DatabarExpandedCCA,GS1DatabarExpandedCCB,GS1DatabarExpandedStackedCCA,"
    "GS1DatabarExpandedStackedCCB,EAN13CCA,EAN13CCB,EAN8CCA,EAN8CCB,UPCACCA,UPCACCB,UPCECCA,UPCECCB,"
    "GS1128CCA,"
    "GS1128CCB,GS1128CCC";
}  // namespace

void CBcdGs1CompositeData::SerializeXML(CNgxCtrl& ctrl, xmlNodePtr parent, bool save) {
    xmlNodePtr node = StyleNode(ctrl, parent, "barcode:gs1compositeStyle", save);
    if (save) {
        if (!node) return;
        ctrl.SetAttributeEnum("model", model, node, kCompositeModels);
        ctrl.SetAttributeBOOL("margin", margin, node);
        ctrl.SetAttributeBOOL("removeParentheses", removeParentheses, node);
        ctrl.SetAttributeBOOL("autoAdd01", autoAdd01, node);
        ctrl.SetAttributeLong("lengths", lengths, node);
        ctrl.SetAttributeBOOL("autoLengths", autoLengths, node);
        ctrl.SetAttributeBOOL("zeroFill", zeroFill, node);
        ctrl.SetAttributeLong("column", column, node);
        ctrl.SetAttributeString("barWidth", CNgxCtrl::PtdpiToPt(barWidth), node);
        ctrl.SetAttributeLong("aspect", aspect, node);
        ctrl.SetAttributeEnum("humanReadableAlignment", humanReadableAlignment, node, kAlignNames);
        ctrl.SetAttributeBOOL("humanReadable", humanReadable, node);
        return;
    }
    model = ReadEnum(ctrl, "model", node, kCompositeModels, 0);
    margin = ReadBool(ctrl, "margin", node, true);
    removeParentheses = ReadBool(ctrl, "removeParentheses", node, true);
    autoAdd01 = ReadBool(ctrl, "autoAdd01", node, true);
    lengths = int32_t(std::clamp<int64_t>(ReadLong(ctrl, "lengths", node, 10), 0, 250));
    autoLengths = ReadBool(ctrl, "autoLengths", node, true);
    zeroFill = ReadBool(ctrl, "zeroFill", node, false);
    column = int32_t(std::clamp<int64_t>(ReadLong(ctrl, "column", node, 4), 1, 22));
    // Shares the index-as-tenths form with the DataBar set, so both must change together.
    barWidth = ReadModuleIndex(ctrl, node);
    aspect = int32_t(std::clamp<int64_t>(ReadLong(ctrl, "aspect", node, 3), 1, 99));
    humanReadableAlignment = ReadEnum(ctrl, "humanReadableAlignment", node, kAlignNames, 1);
    humanReadable = ReadBool(ctrl, "humanReadable", node, true);
}

// The linear part ends at the first carriage return, and the composite part begins two characters
// later: "0112\r\n21AB" gives "0112" and "21AB". The character after the return is skipped without
// being looked at. False means that a part is empty, though the other may be filled.
bool CBcdGs1CompositeData::SplitString(const std::string& data, std::string& linear, std::string& composite) {
    linear.clear();
    composite.clear();
    const size_t cr = data.find('\r');
    if (cr == std::string::npos) return false;
    linear = data.substr(0, cr);
    // Data that ends with the carriage return has no such position, and substr would throw.
    if (cr + 2 <= data.size()) composite = data.substr(cr + 2);
    return !linear.empty() && !composite.empty();
}

unsigned CBcdGs1CompositeData::GetLinearPartBID(int m) {
    static const unsigned kLinear[] = {4, 5, 2, 3, 8, 8};
    if (m < 14) return kProtoRss;
    // Pairs again: 14 and 15 give EAN13 (4), 20 and 21 UPCE (3). GS1-128 has three models, so 22
    // and 23 use entry 4 and 24 needs entry 5 with the same protocol.
    const int index = (m - 14) / 2;
    return (index >= 0 && index < 6) ? kLinear[index] : kProtoRss;
}

// The encoder has the first two groups the other way round: DataBar 0 to 13 becomes 8 to 21, EAN
// and UPC 14 to 21 becomes 0 to 7. GS1-128 keeps its numbers.
int CBcdGs1CompositeData::EncoderIndex(int m) {
    if (m < 14) return m + 8;
    if (m < 22) return m - 14;
    return m;
}

// Gives 1 for CCA, 2 for CCB and 3 for CCC. Model 15 gives 15 % 2 + 1 = 2; model 24 gives 24 - 21
// = 3.
int CBcdGs1CompositeData::ComponentType(int m) {
    if (m >= 22) return m - 21;
    return (m % 2) + 1;
}

namespace {
std::string ReplaceAll(std::string s, const std::string& from, const std::string& to) {
    // The search goes on behind the inserted text, so a replacement containing the searched text
    // is not replaced again. The searched text must not be empty, since it would match forever.
    for (size_t p = s.find(from); p != std::string::npos; p = s.find(from, p + to.size()))
        s.replace(p, from.size(), to);
    return s;
}
}  // namespace

// Checks both parts with the rules of their own symbology and joins the accepted texts again. The
// model comes from the object, not from the unnamed argument. On refusal accepted holds the
// original data, not a filtered one.
bool CBcdGs1CompositeData::CheckData(unsigned, const std::string& data, std::string& accepted,
                                     bool checkLength, bool flag, int, bool bareGtin, bool linked,
                                     int startstopCode) const {
    accepted = data;
    std::string linear, composite;
    if (!SplitString(data, linear, composite)) return false;
    std::string checked;
    const int m = model;
    if (m >= 14) {
        CBcdData linearSet;
        if (!linearSet.CheckData(GetLinearPartBID(m), linear, checked, checkLength, flag, linked, startstopCode))
            return false;
    } else {
        // FNC1 is spelled out in composite data, and its brackets would fail the DataBar check, so
        // it travels through as one byte. Halving the composite model gives the DataBar model: 10
        // and 11 become 5, RSSExpanded.
        if (!CBcdRssData::CheckData(kProtoRss, ReplaceAll(linear, "[FNC1]", std::string(1, kFnc1)), checked,
                                    checkLength, flag, m / 2, bareGtin))
            return false;
        // Back to the spelled form, so that the accepted text can be passed in again.
        checked = ReplaceAll(checked, std::string(1, kFnc1), "[FNC1]");
    }
    // Required even when no length check is asked for.
    if (composite.size() < 3) return false;
    std::string comp;
    CBcdPdf417Data pdf;
    if (!pdf.CheckData(kProtoPdf417, composite, comp, checkLength, flag)) return false;
    // The separator is always written as a carriage return and line feed, whatever character
    // followed the return in the input.
    accepted = checked + "\r\n" + comp;
    return true;
}

}  // namespace ngxcore
