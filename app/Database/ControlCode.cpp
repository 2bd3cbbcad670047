/*
 * Translates control codes and FNC1 to FNC4 between raw characters, backslash forms, the forms for
 * 1D and 2D barcodes, and visible symbols. The mappings are arithmetic on runs of case numbers, so
 * the order of the cases, the name table and the offsets must change together. The text functions
 * replace one form by another, code by code.
 */
#include "Database/ControlCode.h"

#include <array>

namespace {

// Indexed by case number, not raw value: DEL stands right after US.
constexpr std::array<const char*, ControlCode::kCaseCount> kNames = {
    "NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL", "BS",  "HT",   "LF",   "VT",   "FF",
    "CR",  "SO",  "SI",  "DLE", "DC1", "DC2", "DC3", "DC4", "NAK", "SYN",  "ETB",  "CAN",  "EM",
    "SUB", "ESC", "FS",  "GS",  "RS",  "US",  "DEL", "FNC1", "FNC2", "FNC3", "FNC4"};

QString one(char32_t c) { return QString::fromUcs4(&c, 1); }

std::vector<ControlCode> firstCodes(int count) {
    std::vector<ControlCode> out;
    for (int i = 0; i < count; ++i) out.emplace_back(static_cast<ControlCode::Case>(i));
    return out;
}

const std::vector<ControlCode>& listFor(bool is1DBarcode) {
    return is1DBarcode ? ControlCode::codeList() : ControlCode::codeListWithoutFnc();
}

QString engineForm(ControlCode c, bool is1DBarcode) { return is1DBarcode ? c.barcode1D() : c.barcode2D(); }

}  // namespace

// Raw values have gaps that case numbers lack: 210 gives FNC1 + 1, which is FNC2, while 32 gives
// none.
std::optional<ControlCode> ControlCode::fromRawValue(int64_t raw) {
    if (raw >= 0 && raw <= 31) return ControlCode(static_cast<Case>(raw));
    if (raw == 127) return ControlCode(DEL);
    if (raw >= 209 && raw <= 212) return ControlCode(static_cast<Case>(FNC1 + (raw - 209)));
    return std::nullopt;
}

int64_t ControlCode::rawValue() const {
    if (case_ <= US) return case_;
    if (case_ == DEL) return 127;
    return 209 + (case_ - FNC1);
}

const char* ControlCode::name() const { return kNames[static_cast<size_t>(case_)]; }

QString ControlCode::codeString() const { return one(static_cast<char32_t>(rawValue())); }

// NUL to HT give \0 to \9, LF to US give \A to \V, DEL gives \W and FNC1 to FNC4 give \a to \d.
// CR, three past LF, is \D.
QString ControlCode::databaseString() const {
    char16_t c;
    if (case_ <= HT) c = static_cast<char16_t>(u'0' + case_);
    else if (case_ <= US) c = static_cast<char16_t>(u'A' + (case_ - LF));
    else if (case_ == DEL) c = u'W';
    else c = static_cast<char16_t>(u'a' + (case_ - FNC1));
    return QString(QChar(u'\\')) + QChar(c);
}

// Controls move up to U+00B0 to U+00CF, just below the FNC codes at U+00D1 to U+00D4, so no two
// forms coincide. HT becomes U+00B9.
QString ControlCode::barcode1D() const {
    if (case_ <= US) return one(0xB0 + static_cast<char32_t>(case_));
    return codeString();
}

QString ControlCode::barcode2D() const {
    if (case_ == NUL) return QStringLiteral("[NUL]");
    if (case_ >= FNC1) return QStringLiteral("[%1]").arg(QLatin1String(name()));
    return codeString();
}

// ESC, case 27, shows as U+241B; FNC1 to FNC4 show as the circled digits 1 to 4.
QString ControlCode::visibleString() const {
    if (case_ <= US) return one(0x2400 + static_cast<char32_t>(case_));
    if (case_ == DEL) return one(0x2421);
    return one(0x2460 + static_cast<char32_t>(case_ - FNC1));
}

const std::vector<ControlCode>& ControlCode::codeList() {
    static const std::vector<ControlCode> all = firstCodes(kCaseCount);
    return all;
}

const std::vector<ControlCode>& ControlCode::codeListWithoutFnc() {
    // DEL is the last case before FNC1, so DEL + 1 cases stop short of the FNC codes.
    static const std::vector<ControlCode> noFnc = firstCodes(DEL + 1);
    return noFnc;
}

QString ControlCode::visualizeBarcodeControlCode(const QString& text, bool is1DBarcode) {
    // NUL holds the place of each line break: no engine form is NUL itself.
    QString out = text;
    // Has to precede the loop: the 2D forms of CR and LF are the raw characters, and the loop
    // would turn both into symbols.
    out.replace(QStringLiteral("\r\n"), QString(QChar(u'\0')));
    for (ControlCode c : listFor(is1DBarcode)) out.replace(engineForm(c, is1DBarcode), c.visibleString());
    out.replace(QChar(u'\0'), QChar(u'\n'));
    return out;
}

QString ControlCode::visualizeControlCodeWithoutLF(const QString& text, bool is1DBarcode) {
    QString out = text;
    for (ControlCode c : listFor(is1DBarcode))
        if (c.case_ != LF) out.replace(c.codeString(), c.visibleString());
    return out;
}

QString ControlCode::restoreControlCodeForCore(const QString& text, bool is1DBarcode) {
    QString out = text;
    // Has to come first: for 2D the loop writes raw LF for its symbol, and a later pass would
    // widen that to CR LF.
    out.replace(QChar(u'\n'), QStringLiteral("\r\n"));
    for (ControlCode c : listFor(is1DBarcode)) out.replace(c.visibleString(), engineForm(c, is1DBarcode));
    return out;
}
