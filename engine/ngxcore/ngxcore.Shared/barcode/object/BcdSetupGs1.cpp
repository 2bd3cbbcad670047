// The setups of GS1 DataBar and GS1 Composite: the GTIN form of the data, the
// encoder call, and the row patterns kept for drawing.
#include <algorithm>
#include <cstring>
#include <memory>

#include "barcode/composite/Gs1CompositeEncoder.h"
#include "barcode/databar/DataBarEncoder.h"
#include "barcode/object/BcdObj.h"
#include "base/TextEncoding.h"
#include "document/Ngx.h"

namespace ngxcore {

namespace {

using Array16 = std::unique_ptr<int16_t, FreeDeleter>;

// Indexed by the bar width setting, which callers clamp to 0..3. Width formulas multiply by half
// the factor, so entry 0 gives 3 * 4.0 * 0.5 = 6 units per module at factor 4.0.
const int kModuleWidth[4] = {3, 4, 6, 8};
// Entry 0 applies when margin is set, entry 1 when it is not; the value is the total added to a
// width, not a per-side amount.
const double kQuietZone[2] = {92.0, 2.0};
// Each entry must stay twice its kModuleWidth counterpart. The component formulas divide by twice
// as much as the linear ones, so this ratio gives both parts the same module width.
const int kCompositeModule[4] = {6, 8, 12, 16};
constexpr char kFnc1 = char(0xD1);

// Rounds to nearest for non-negative input by adding half the divisor: 100 * 720 / 600 gives
// (72000 + 300) / 600 = 120. A zero divisor yields -1.
int MulDivInt(int64_t a, int64_t b, int64_t c) {
    if (c == 0) return -1;
    return int((a * b + c / 2) / c);
}

std::string PadLeft(const std::string& s, size_t width) {
    return s.size() >= width ? s : std::string(width - s.size(), '0') + s;
}

std::string ReplaceAll(std::string s, const std::string& from, const std::string& to) {
    // The search resumes after the inserted text, so a replacement that contains the searched text
    // is not replaced again.
    for (size_t p = s.find(from); p != std::string::npos; p = s.find(from, p + to.size()))
        s.replace(p, from.size(), to);
    return s;
}

// Rows of modules as the drawing reads them: row count and first-row width
// (two bytes each, low first), then per row 0x81 dark / 0x01 light and 0xFF.
std::vector<uint8_t> RowPattern(const int16_t* modules, int rows, const int16_t* widths, int fixedWidth) {
    std::vector<uint8_t> out;
    // The header holds only the first row's width. Readers of rows with differing widths find each
    // row's end by its 0xFF byte.
    const int first = rows > 0 ? (widths ? widths[0] : fixedWidth) : 0;
    out.push_back(uint8_t(rows & 0xFF));
    out.push_back(uint8_t((rows >> 8) & 0xFF));
    out.push_back(uint8_t(first & 0xFF));
    out.push_back(uint8_t((first >> 8) & 0xFF));
    const int16_t* m = modules;
    for (int r = 0; r < rows; ++r) {
        const int w = widths ? widths[r] : fixedWidth;
        for (int c = 0; c < w; ++c) out.push_back(m[c] == 1 ? 0x81 : 0x01);
        out.push_back(0xFF);
        // Rows lie back to back without padding, so the pointer advances by each row's own width.
        if (w > 0) m += w;
    }
    return out;
}

// The GTIN that starts data given without its identifier, padded on the left
// to its 13 digits: all the data when it holds no FNC1, else the digits
// before the first FNC1.
std::string PadGtin(const std::string& data, const std::string& fnc1) {
    // The marker may be one byte or the text "[FNC1]", as the two setups write it differently.
    // "123", FNC1, "10AB" becomes "0000000000123", FNC1, "10AB".
    const size_t end = data.find(fnc1);
    if (end == std::string::npos) return PadLeft(data, 13);
    const std::string gtin = data.substr(0, end);
    // If something other than digits precedes the first FNC1, it is no GTIN and the data is
    // returned unpadded.
    if (!std::all_of(gtin.begin(), gtin.end(), [](char c) { return c >= '0' && c <= '9'; })) return data;
    return PadLeft(gtin, 13) + data.substr(end);
}

// The block offsets of a composite array run up to 65535: a CC-C component
// over a wide GS1-128 part passes 32767, so they are read unsigned.
int BlockOffset(const int16_t* a, int i) {
    return int(uint16_t(a[i]));
}

// Data that writes its identifiers in parentheses and begins with (01) names
// its GTIN itself, so adding the identifier would give it twice.
bool NamesItsGtin(const std::string& text) { return text.compare(0, 4, "(01)") == 0; }

}  // namespace

bool CBcdObj::SetRssInfo(std::string text) {
    CBcdRssData& set = databarData;
    // Must be decided before the next line, since the test looks for parentheses that the removal
    // takes out.
    const bool add01 = set.autoAdd01 && !NamesItsGtin(text);
    text = RemoveKakkoEndingFields(text, std::string(1, kFnc1));
    const int n = int(text.size());
    // The limits below include the identifier, so the two characters still to be added are counted
    // in advance.
    const int a = add01 ? 2 : 0;
    const bool expanded = set.model >= 5;
    const int minimum = expanded ? 1 : 3, maximum = expanded ? 74 : 15;
    if (set.autoLengths) {
        if (n + a < minimum) return false;
        // With automatic lengths, excess data is cut rather than refused: 20 characters for a
        // non-expanded model with the identifier to add are cut to 15 - 2 = 13.
        if (n + a > maximum) text.resize(size_t(maximum - a));
    } else {
        // A lengths of 15 with the identifier to add needs at least 13 characters and keeps the
        // first 13. The second test stops a negative size from turning into a huge size_t in
        // resize.
        if (n + a < set.lengths || set.lengths - a < 0) return false;
        text.resize(size_t(set.lengths - a));
    }
    const std::string fnc1(1, kFnc1);
    if (add01) {
        if (!expanded) {
            if (text.size() > 13) return false;
            text = "01" + PadLeft(text, 13);
        } else {
            text = "01" + PadGtin(text, fnc1);
        }
    } else if (expanded) {
        // Expanded data may begin with another identifier; only a leading 01 has its GTIN padded.
        if (text.compare(0, 2, "01") == 0) text = "01" + PadGtin(text.substr(2), fnc1);
    } else {
        // Without adding, the data must bring its own 01 and at most 13 digits: "0112345" becomes
        // "01" followed by "0000000012345".
        if (text.compare(0, 2, "01") != 0 || text.size() > 15) return false;
        text = "01" + PadLeft(text.substr(2), 13);
    }
    // The encoder takes FNC1 as the two characters ESC and 1. The swap comes after the length
    // checks, where FNC1 counts as one, and goes to a copy because the readable text still needs
    // the single byte.
    const std::string input = ReplaceAll(text, std::string(1, kFnc1), "\x1B\x31");
    static const int kFamily[7] = {0, 0, 0, 0, 1, 2, 2};
    static const int kVariant[7] = {0, 1, 2, 3, 0, 0, 1};
    const int m = (set.model >= 0 && set.model <= 6) ? set.model : 0;
    DataBarParam param;
    param.family = kFamily[m];
    param.variant = int16_t(kVariant[m]);
    param.expandedColumns = int16_t(set.column);
    param.checkDigitMode = 2;
    param.linkage = 0;
    // Only a pointer is passed, so input must stay alive and unchanged until the encoder returns.
    param.data = reinterpret_cast<const uint8_t*>(input.data());
    param.length = int64_t(input.size());
    Array16 result(DataBarEncode(&param));
    if (!result) return false;
    const int16_t* a16 = result.get();
    // The result holds the row count, then one width per row, then the modules. With 2 rows the
    // widths are at 1 and 2 and the modules start at 3.
    const int rows = a16[0];
    if (rows < 0 || rows > 64) return false;
    set.symbolPattern = RowPattern(a16 + 1 + rows, rows, a16 + 1, 0);
    const int first = rows > 0 ? a16[1] : 0;
    // Must be set before GetRssWidthEx below, which takes the module count from the first entry.
    patternLengths.assign(1, uint32_t(first));
    const int bw = std::clamp(int(set.barWidth), 0, 3);
    const int w = GetRssWidthEx(bw);
    int h = IsRotated() ? m_rect.Width() : m_rect.Height();
    // The height grows if needed but does not shrink. Eleven rows at bar width 1 need 2 * 11 * 4 +
    // 8 = 96; a single row falls back to the floor of 72.
    h = std::max({h, 2 * std::max(rows, 1) * kModuleWidth[bw] + 8, 72});
    SetExtent(w, h);
    std::string readable;
    // The check digit is read from param after the encoder call. Dropping two characters is valid
    // because both non-expanded branches above put 01 in front.
    if (!expanded)
        readable = "(01)" + text.substr(2) + std::to_string(param.checkDigit);
    else
        readable = CBcdRssData::CreateGtinString(text, int(param.checkDigit));
    set.readableText = stringToU16string(readable, 0);
    return true;
}

// Each output pointer may be null and is left untouched on failure. A returned array belongs to
// the caller, who must release it as Array16 does.
bool CBcdGs1CompositeData::CreateImageData(int16_t** array, int* count, std::u16string* text,
                                           const std::string& linear, const std::string& composite, long g,
                                           int16_t columns) {
    std::string buffer;
    CBcdObj::ChangeNullCode(linear + "\r\n" + composite, buffer, kProtoGs1Composite);
    Gs1CompositeParam param;
    param.model = int16_t(g);
    param.expandedColumns = int16_t((g == 20 || g == 21) ? columns : 0);
    param.reservedFlag = 1;
    // A DataBar linear part counts its GTIN's digits as the DataBar object
    // does: 13 ask for the check digit, a fourteenth is the check digit.
    param.checkDigitMode = (g >= 8 && g <= 21) ? 2 : 1;
    const size_t cl = composite.size();
    // The level rises with the length of the composite part: 80 characters give 2, 81 give 3, 321
    // give 4 and 641 give 5.
    param.eccLevel = int16_t(cl <= 80 ? 2 : cl <= 320 ? 3 : cl <= 640 ? 4 : 5);
    // An encoder index has its model's parity and is the model from 22 on, so it
    // gives the same component type.
    param.compositeType = int16_t(ComponentType(int(g)));
    param.data = reinterpret_cast<const uint8_t*>(buffer.data());
    param.length = int64_t(buffer.size());
    Array16 result(GS1CompositeEncode(&param));
    if (!result) return false;
    if (text) {
        // Restores the single-byte FNC1, the form SetRssInfo also hands to CreateGtinString.
        const std::string fncLinear = ReplaceAll(linear, "[FNC1]", std::string(1, kFnc1));
        std::string readable;
        // The tests run upwards and each relies on the earlier ones having failed. From 22 on, -1
        // is passed in place of a check digit.
        if (g < 8)
            readable = linear + std::to_string(param.checkDigit);
        else if (g <= 17)
            readable = "(01)" + (fncLinear.size() > 2 ? fncLinear.substr(2) : std::string()) +
                       std::to_string(param.checkDigit);
        else if (g <= 21)
            readable = CBcdRssData::CreateGtinString(fncLinear, int(param.checkDigit));
        else
            readable = CBcdRssData::CreateGtinString(fncLinear, -1);
        *text = stringToU16string(readable, 0);
    }
    // The separator is the last block, so its end gives the element count: offset 503, one row of
    // 100 modules and the row count itself make 604.
    if (count) {
        const int16_t* a = result.get();
        const int w = std::max<int>(a[0], 0);
        const int sep = BlockOffset(a, 1);
        *count = sep + a[sep] * w + 1;
    }
    // Release hands the memory over; when no array is asked for, the smart pointer frees it on
    // return.
    if (array) *array = result.release();
    return true;
}

bool CBcdObj::SetGs1CompositeInfo(std::string text) {
    CBcdGs1CompositeData& set = gs1CompositeData;
    // After clamping, models 0 to 13 have a DataBar linear part, 14 to 21 EAN/UPC and 22 to 24
    // GS1-128.
    const int model = std::clamp(int(set.model), 0, 24);
    const bool gs1128 = model >= 22;
    const bool databar = model < 14;
    // Parentheses only mark the identifiers: the DataBar and EAN/UPC models
    // drop them from both parts as the DataBar object does, GS1-128 as its
    // setting asks.
    const bool add01 = set.autoAdd01 && !NamesItsGtin(text);
    if (!gs1128 || set.removeParentheses) text = RemoveKakkoEndingFields(text, "[FNC1]");
    std::string linear, composite;
    if (!CBcdGs1CompositeData::SplitString(text, linear, composite)) return false;
    if (gs1128 && linear.size() > 250) return false;
    // Counts each "[FNC1]" as one character instead of six: "ABC[FNC1]12" has 11 characters and
    // counts as 6.
    auto counted = [](const std::string& s) {
        long n = long(s.size());
        for (size_t p = s.find("[FNC1]"); p != std::string::npos; p = s.find("[FNC1]", p + 6)) n -= 5;
        return n;
    };
    // A target of 0 means no fixed length. With zero fill, 10 digits for a target of 12 get two
    // zeros in front.
    if (const long target = set.LinearTarget(); target > 0) {
        const long length = counted(linear);
        if (!set.zeroFill && length != target) return false;
        if (set.zeroFill && length < target) linear.insert(0, size_t(target - length), '0');
    }
    if (databar) {
        const long length = counted(linear);
        const bool fnc = linear.find("[FNC1]") != std::string::npos;
        const bool expanded = model >= 10;
        // The lengths setting includes the identifier, so 13 digits match 15. Unlike SetRssInfo, a
        // mismatch is refused and nothing is cut.
        if (add01 && !set.autoLengths && length + 2 != set.lengths) return false;
        if (!add01 && !set.autoLengths && length != set.lengths) return false;
        if (add01 && !expanded) {
            if (length > 13) return false;
            // PadLeft measures raw characters and would count a marker as six digits, so data with
            // FNC1 is left unpadded.
            linear = "01" + (fnc ? linear : PadLeft(linear, 13));
        } else if (add01) {
            linear = "01" + PadGtin(linear, "[FNC1]");
        } else if (!expanded) {
            if (linear.compare(0, 2, "01") != 0 || linear.size() > 15) return false;
            linear = "01" + (fnc ? linear.substr(2) : PadLeft(linear.substr(2), 13));
        } else if (linear.compare(0, 2, "01") == 0) {
            linear = "01" + PadGtin(linear.substr(2), "[FNC1]");
        }
    }
    // g follows the encoder's numbering, not the model's: DataBar is model 0 to 13 but g 8 to 21.
    // Range tests on one must not be applied to the other.
    const int g = CBcdGs1CompositeData::EncoderIndex(model);
    int16_t* encoded = nullptr;
    std::u16string readable;
    if (!CBcdGs1CompositeData::CreateImageData(&encoded, nullptr, &readable, linear, composite, g,
                                               int16_t(set.column)))
        return false;
    // Ownership is taken at once so that the refusals below free the array.
    Array16 result(encoded);
    const int16_t* a = result.get();
    // The array starts with the width, the separator offset and the linear offset; component
    // modules run from 3 up to the linear block. These checks must precede the division by w.
    const int w = a[0], sep = BlockOffset(a, 1), lin = BlockOffset(a, 2);
    // A component beyond the symbol record (90 rows of 1200 modules) is refused.
    if (w <= 0 || w > 1200 || lin < 3 || sep < lin) return false;
    // With a width of 100 and the linear block at 603, the component has (603 - 3) / 100 = 6 rows.
    const int componentRows = (lin - 3) / w;
    if (componentRows > BcdPdf417Symbol::kMaxRows) return false;
    // A DataBar linear block begins with its row count; other linear parts are one row with no
    // count, so their modules start at the offset itself.
    const int linearRows = (g >= 8 && g <= 21) ? a[lin] : 1;
    const int16_t* linearModules = (g >= 8 && g <= 21) ? a + lin + 1 : a + lin;
    if (linearRows < 0 || linearRows > 64) return false;

    // Two neighbouring composite models share one linear symbol, so models 4 and 5 both give 2.
    set.linearData.model = databar ? model / 2 : 0;
    set.linearData.margin = set.margin;
    set.linearData.humanReadable = set.humanReadable;
    set.linearData.humanReadableAlignment = set.humanReadableAlignment;
    set.linearData.barWidth = set.barWidth;
    // Only the text before the first carriage return is kept.
    const size_t cr = readable.find(u'\r');
    set.linearData.readableText = cr == std::u16string::npos ? readable : readable.substr(0, cr);
    set.linearData.symbolPattern = RowPattern(linearModules, linearRows, nullptr, w);
    pdf417Rows = componentRows;
    pdf417Width = w;
    set.symbolWidth = w;
    pdf417Symbols.clear();
    BcdPdf417Symbol record;
    record.rows = componentRows;
    record.width = w;
    // Modules are packed eight to a byte, lowest bit first, and each row starts at a fixed stride:
    // module 10 sets bit 2 of the row's byte 1.
    for (int r = 0; r < componentRows; ++r)
        for (int m = 0; m < w; ++m)
            if (a[3 + r * w + m] == 1)
                record.bits[r * BcdPdf417Symbol::kRowBytes + m / 8] |= uint8_t(1u << (m % 8));
    pdf417Symbols.push_back(record);
    const int separatorRows = a[sep];
    set.separatorData.model = 2;
    set.separatorData.humanReadable = false;
    set.separatorData.margin = set.margin;
    set.separatorData.barWidth = set.barWidth;
    set.separatorData.symbolPattern = RowPattern(a + sep + 1, std::clamp(separatorRows, 0, 64), nullptr, w);
    // The extra modules set below balance this value: with rows it is w and the extra is 1,
    // without rows it is 0 and the extra is w + 1. The sum is w + 1 either way.
    const int nFirst = linearRows > 0 ? w : 0;
    patternLengths.assign(1, uint32_t(nFirst));
    // DataBar Omnidirectional, Truncated and Limited take one module more than their first row.
    set.linearExtraModules = (model <= 3 || model == 8 || model == 9) ? 1 - nFirst + w : 0;
    set.compositeExtraModules = 0;
    const int bw = std::clamp(int(set.barWidth), 0, 3);
    // Reads patternLengths, symbolWidth and both extra module counts, so all of them must be
    // assigned first.
    const int width = GetGs1CompositeWidthEx(bw);
    // Five component rows at aspect 2 and bar width 0 take 6 * (10 + 4) = 84; with one linear row
    // the height is then at least 84 + 72 = 156.
    const int h0 = kCompositeModule[bw] * (componentRows * set.aspect + 4);
    int height = IsRotated() ? m_rect.Width() : m_rect.Height();
    height = std::max({height, h0 + 2 * std::max(linearRows, 1) * kModuleWidth[bw] + 8, h0 + 72});
    SetExtent(width, height);
    return true;
}

int CBcdGs1CompositeData::LinearTarget() const {
    static const int kTarget[4] = {12, 7, 11, 6};
    const int m = std::clamp(int(model), 0, 24);
    // Models come in pairs per linear type: 16 and 17 both give index 1 and a target of 7.
    if (m >= 14 && m <= 21) return kTarget[(m - 14) / 2];
    return m >= 22 && !autoLengths ? std::max(int(lengths), 0) : 0;
}

int CBcdRssData::GetRssWidth(int modules, int index, double factor) const {
    index = std::clamp(index, 0, 3);
    // The module width is truncated before multiplying, so every module gets the same whole width.
    // At factor 4.0, index 1 and 95 modules with margin: 95 * 8 + 368 = 1128.
    return modules * int(kModuleWidth[index] * factor * 0.5) + int(factor * kQuietZone[margin ? 0 : 1]);
}

int CBcdGs1CompositeData::GetWidthAsPdf417(int index) {
    return kCompositeModule[std::clamp(index, 0, 3)];
}

int CBcdGs1CompositeData::GetGs1CompositeWidth(int modules, int index, double factor) const {
    index = std::clamp(index, 0, 3);
    const int q = int(kQuietZone[margin ? 0 : 1] * factor);
    const int linear = (modules + linearExtraModules) * int(kModuleWidth[index] * factor * 0.5) + q;
    // Here the whole product is truncated once, not per module as in the linear width.
    const int component =
        int(q + (compositeExtraModules + symbolWidth) * kCompositeModule[index] * factor * 0.25);
    return std::max(linear, component);
}

int CBcdGs1CompositeData::GetGs1CompositeWidthEx(int modules, int index, int r) const {
    index = std::clamp(index, 0, 3);
    const int composite = compositeExtraModules + symbolWidth;
    // Without real drawing this is factor 4.0 in whole numbers: 368 is 92 * 4 and 8 is 2 * 4.
    if (!Ngx::m_bBcdRealDraw) {
        const int c = margin ? 368 : 8;
        const int lw = (modules + linearExtraModules) * int(kModuleWidth[index] * 2) + c;
        const int cw = int(c + composite * kCompositeModule[index]);
        return std::max(lw, cw);
    }
    const int c = int(kQuietZone[margin ? 0 : 1] * r / 180);
    // Adding 0.3 rounds a module up only from a fraction of about 0.7. At r = 300 and index 0, 2.5
    // + 0.3 gives 2 dots, and the component line gives the same 2.
    const int lw = int(kModuleWidth[index] * r / 180.0 * 0.5 + 0.3) * (modules + linearExtraModules) + c;
    const int cw = int(kCompositeModule[index] * r / 720.0 + 0.3) * composite + c;
    // The widths above are in dots at resolution r; the result is converted to 720 per inch to
    // match the other branch.
    return MulDivInt(std::max(lw, cw), 720, r);
}

int CBcdObj::GetRssWidthEx(int bw) const {
    const int first = patternLengths.empty() ? 0 : int(patternLengths[0]);
    // Factor 4.0 is 720 / 180, so this branch needs no conversion.
    if (!Ngx::m_bBcdRealDraw) return databarData.GetRssWidth(first, bw, 4.0);
    const int r = GetBasePrinterResolution();
    // At r = 360 the factor is 2: 95 modules at index 1 with margin give 380 + 184 = 564 dots,
    // converted to 1128. Coarser resolutions may differ through truncation.
    return MulDivInt(databarData.GetRssWidth(first, bw, r / 180.0), 720, r);
}

int CBcdObj::GetGs1CompositeWidthEx(int bw) const {
    // Before any pattern is set the module count is 0, so the linear part contributes only its
    // extra modules and quiet zone.
    const int first = patternLengths.empty() ? 0 : int(patternLengths[0]);
    return gs1CompositeData.GetGs1CompositeWidthEx(first, bw, GetBasePrinterResolution());
}

}  // namespace ngxcore
