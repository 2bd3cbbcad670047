/*
 * Answers, from switch tables over the raw protocol value, what the barcode editing screens may
 * offer, which values they start with and which characters the data may hold. editableItem is the
 * central table: the support test, the item queries and the control-code step of the character
 * check all rest on it. The digit functions build on numberOfDigitsRange, while Intelligent Mail
 * goes through a small table that ties ZIP-code lengths to whole digit counts. Nothing is stored
 * between calls; the character functions read the protocol and its options from the barcode
 * object.
 */
#include "Barcode/CoreBcdProtocol+EditInfo.h"

#include "Barcode/String+Regex.h"
#include "CommonOperateWrapper.h"
#include "Database/ControlCode.h"
#include "Object/NCWBarcode.h"
#include "Object/NCWBarcodeSets.h"

#include <QCoreApplication>

namespace {

using P = CoreBcdProtocol;
using I = EditBarcodeItem;

// One pairing of a ZIP-code length with the digit count of the whole Intelligent Mail barcode that
// carries it.
struct ZipCode {
    int64_t zipCode;
    int64_t numberOfDigits;
};
// Each total is the 20 digits in front of the ZIP code plus its length, so 9 gives 29. The rows
// ascend, and convertToZipCodeIfNeeded relies on the last one being the longest.
constexpr ZipCode kZipCodeTable[] = {{0, 20}, {5, 25}, {9, 29}, {11, 31}};

// The two expanded models share a wider digit range and character set than the other DataBar
// models, so the range, the hint and the validation all ask here.
bool isExpanded(int64_t model) {
    return model == NCWDatabarModel(NCWDatabarModel::Expanded).rawValue() ||
           model == NCWDatabarModel(NCWDatabarModel::ExpandedStacked).rawValue();
}

QStringList localizedAll(std::initializer_list<const char*> keys) {
    QStringList out;
    for (const char* k : keys) out << localizedBarcodeText(k);
    return out;
}

}  // namespace

QString localizedBarcodeText(const char* key) { return QCoreApplication::translate("Localizable", key); }

QString CoreBcdProtocol::displayName() const {
    switch (raw_) {
        case CODE39: return QStringLiteral("CODE39");
        case ITF25: return QStringLiteral("ITF(1-2/5)");
        case UPCA: return QStringLiteral("UPC-A");
        case UPCE: return QStringLiteral("UPC-E");
        case EAN13: return QStringLiteral("JAN13(EAN13)");
        case EAN8: return QStringLiteral("JAN8(EAN8)");
        case CODABAR: return QStringLiteral("CODABAR(NW-7)");
        case CODE128: return QStringLiteral("CODE128");
        case EAN128: return QStringLiteral("UCC/EAN128");
        case POSTNET: return QStringLiteral("POSTNET");
        case LASERBARCODE: return QStringLiteral("Laser Bar Code");
        case ISBN2: return QStringLiteral("ISBN-2(EAN13 AddOn2)");
        case ISBN5: return QStringLiteral("ISBN-5(EAN13 AddOn5)");
        case RSS: return QStringLiteral("GS1 DataBar(RSS)");
        case IMB: return QStringLiteral("Intelligent Mail Barcode");
        case PDF417: return QStringLiteral("PDF417");
        case QRCODE: return QStringLiteral("QRCode/Micro QRCode");
        case DATAMATRIX: return QStringLiteral("Data Matrix");
        case MAXICODE: return QStringLiteral("MaxiCode");
        default: return {};
    }
}

// The display name doubles as the lookup key, so a change to its wording also changes which
// translation is found. QRCODE is put together from two separate keys instead.
QString CoreBcdProtocol::localizedDisplayName() const {
    if (raw_ == QRCODE) return localizedBarcodeText("QR Code") + u'/' + localizedBarcodeText("Micro QR Code");
    return localizedBarcodeText(displayName().toUtf8().constData());
}

// Lists the exceptions only: the postal codes POSTNET and IMB reach the default and count as
// one-dimensional, as does a value the enum does not name.
bool CoreBcdProtocol::is1DBarcode() const {
    switch (raw_) {
        case PDF417: case QRCODE: case DATAMATRIX: case MAXICODE: case GS1COMPOSITE: case AZTECCODE: return false;
        default: return true;
    }
}

// An empty set marks a protocol as unsupported, because isSupportedProtocol tests just that;
// NEWPOST, GS1COMPOSITE and AZTECCODE end up there. The set is built anew on each call, also for a
// single has query.
EditBarcodeItemSet CoreBcdProtocol::editableItem() const {
    const EditBarcodeItemSet digitItems = {I::digits, I::fullWithZero, I::checkDigits};
    EditBarcodeItemSet s;
    switch (raw_) {
        case CODE39: case ITF25: case UPCA: case UPCE: case EAN13: case EAN8: case ISBN2: case ISBN5: return digitItems;
        case CODABAR: s = digitItems; s.insert(I::startStopCodes); return s;
        case CODE128: s = digitItems; s.insert(I::controlCode); return s;
        case EAN128: s = digitItems; s.insert({I::controlCode, I::removeParentheses}); return s;
        // These three protocols offer digitsList in place of digits, and defaultDigitsList has a
        // row for exactly these.
        case POSTNET: case LASERBARCODE: return {I::digitsList, I::fullWithZero, I::checkDigits};
        case RSS: return {I::model, I::digits, I::controlCode, I::add01};
        case IMB: return {I::digitsList};
        case PDF417: case MAXICODE: return {I::model, I::controlCode};
        case QRCODE: return {I::model, I::eccLevel, I::controlCode, I::removeCharacter};
        case DATAMATRIX: return {I::model, I::controlCode, I::removeCharacter, I::specificIndustrialProtocol};
        default: return {};
    }
}

QStringList CoreBcdProtocol::modelNamesList() const {
    switch (raw_) {
        case RSS:
            return localizedAll({"GS1 Databar Omnidirectional", "GS1 Databar Truncated", "GS1 Databar Stacked",
                                 "GS1 Databar Stacked Omnidirectional", "GS1 Databar Limited",
                                 "GS1 Databar Expanded", "GS1 Databar Expanded Stacked"});
        case PDF417: return localizedAll({"Standard", "Truncate", "Micro"});
        case QRCODE: return localizedAll({"Model 1 (older type)", "Model 2 (standard)", "Micro"});
        // The double spaces are part of the lookup keys and must match the string tables exactly.
        case DATAMATRIX: return localizedAll({"ECC 200  Square", "ECC 200  Rectangular"});
        case MAXICODE: return localizedAll({"Model2", "Model3", "Model4", "Model5"});
        default: return {};
    }
}

// Both ends are inclusive, and equal ends mean a fixed length. The EAN and UPC-A lengths leave out
// the check digit: EAN13 takes 12 digits, and the add-on forms add 2 or 5 to that, giving 14 and
// 17. A protocol without a row gets {0, 0}.
std::pair<int64_t, int64_t> CoreBcdProtocol::numberOfDigitsRange() const {
    switch (raw_) {
        case CODE39: case ITF25: case CODE128: case EAN128: return {1, 250};
        case UPCA: return {11, 11};
        case UPCE: return {6, 6};
        case EAN13: return {12, 12};
        case EAN8: return {7, 7};
        case CODABAR: return {3, 250};
        case POSTNET: return {5, 11};
        case LASERBARCODE: return {3, 15};
        case ISBN2: return {14, 14};
        case ISBN5: return {17, 17};
        case RSS: return {3, 73};
        case IMB: return {20, 31};
        case PDF417: return {1, 1850};
        case QRCODE: return {1, 1817};
        case DATAMATRIX: return {1, 777};
        case MAXICODE: return {1, 93};
        default: return {0, 0};
    }
}

// Only RSS looks at the model: the expanded ones take 1 to 73, the others 3 to 15. Without a model
// the general RSS range of 3 to 73 applies.
std::pair<int64_t, int64_t> CoreBcdProtocol::numberOfDigitsRange(std::optional<int64_t> model) const {
    if (!model || raw_ != RSS) return numberOfDigitsRange();
    return isExpanded(*model) ? std::pair<int64_t, int64_t>{1, 73} : std::pair<int64_t, int64_t>{3, 15};
}

int64_t CoreBcdProtocol::defaultDigits() const {
    switch (raw_) {
        case CODE39: case ITF25: case CODABAR: case CODE128: case EAN128: return 48;
        case RSS: return 15;
        case IMB: return 31;
        case PDF417: case QRCODE: case DATAMATRIX: case MAXICODE: return 0;
        default: {
            // The fixed and postal lengths start at their maximum.
            const auto [lo, hi] = numberOfDigitsRange();
            (void)lo;
            // UPCA gives 11 and POSTNET 11, LASERBARCODE 15 and ISBN5 17; a protocol without a
            // range row gives 0.
            return hi;
        }
    }
}

// The IMB row holds ZIP-code lengths, not digit counts as the other rows do.
// convertToNumberOfDigitsIfNeeded turns its 0, 5, 9 and 11 into 20, 25, 29 and 31.
std::vector<int64_t> CoreBcdProtocol::defaultDigitsList() const {
    switch (raw_) {
        case POSTNET: return {5, 9, 11};
        case LASERBARCODE: return {3, 5, 7, 9, 11, 13, 15};
        case IMB: return {0, 5, 9, 11};
        default: return {};
    }
}

bool CoreBcdProtocol::defaultAutoDigits() const {
    switch (raw_) {
        case UPCA: case UPCE: case EAN13: case EAN8: case ISBN2: case ISBN5: case IMB: return false;
        default: return true;
    }
}

bool CoreBcdProtocol::defaultCheckDigits() const {
    switch (raw_) {
        case UPCA: case UPCE: case EAN13: case EAN8: case CODE128: case EAN128: case POSTNET: case LASERBARCODE:
        case ISBN2: case ISBN5: return true;
        default: return false;
    }
}

// Zero also comes back for protocols that have no model at all, so it does not show that a model
// exists.
int64_t CoreBcdProtocol::defaultModel() const {
    switch (raw_) {
        case QRCODE: return NCWQRCodeModel(NCWQRCodeModel::Model2).rawValue();
        case MAXICODE: return NCWMaxiCodeModel(NCWMaxiCodeModel::model4).rawValue();
        default: return 0;
    }
}

// These are the one-dimensional protocols whose editableItem holds controlCode. A protocol added
// to one table needs a look at the other.
bool CoreBcdProtocol::enableControlCodeFNC() const { return raw_ == CODE128 || raw_ == EAN128 || raw_ == RSS; }

// The characters are listed although defaultRemoveCharacter is false: they are the preset for when
// the option is turned on. The same two protocols offer removeCharacter.
std::vector<NCWSeparateCharacters> CoreBcdProtocol::defaultRemoveCharacters() const {
    if (raw_ == QRCODE || raw_ == DATAMATRIX) return {NCWSeparateCharacters::Comma, NCWSeparateCharacters::CarriageReturn};
    return {};
}

int64_t CoreBcdProtocol::convertToNumberOfDigitsIfNeeded(int64_t value) const {
    if (raw_ != IMB) return value;
    for (const ZipCode& z : kZipCodeTable)
        if (z.zipCode == value) return z.numberOfDigits;
    // A length that is not in the table takes the longest form, 31 digits.
    return numberOfDigitsRange().second;
}

int64_t CoreBcdProtocol::convertToZipCodeIfNeeded(int64_t digits) const {
    if (raw_ != IMB) return digits;
    // A count between the pairs (a linked record's data length) takes the
    // next whole ZIP-code length up, so the engine never gets a length it
    // has no symbol for.
    std::vector<int64_t> counts;
    for (const ZipCode& z : kZipCodeTable) counts.push_back(z.numberOfDigits);
    // A count of 22 is raised to 25 and so gives ZIP length 5, while 29 fits as it is and gives 9.
    const int64_t fitted = CommonOperateWrapper::ceilDigits(counts, digits);
    for (const ZipCode& z : kZipCodeTable)
        if (z.numberOfDigits == fitted) return z.zipCode;
    // Reached when the fitted count equals no row; the longest ZIP code, 11, is used then.
    return kZipCodeTable[std::size(kZipCodeTable) - 1].zipCode;
}

// Builds the hint shown to the user, not the rule that is enforced: validCharacterType holds that
// separately, so a change to one set of characters usually needs the other changed too.
QString CoreBcdProtocol::localizedCharacterType(const NCWBarcode& barcodeObj) {
    QString hint = QStringLiteral("* ") + localizedBarcodeText("Characters") + QStringLiteral(" : ");
    switch (barcodeObj.bcdProtocol()) {
        case CODE39: return hint + localizedBarcodeText("0-9 A-Z $");
        case ITF25: case UPCA: case UPCE: case EAN13: case EAN8: case POSTNET: case LASERBARCODE: case ISBN2:
        case ISBN5: case IMB: return hint + QStringLiteral("0-9");
        case CODABAR:
            // With manual start and stop codes the user types them as part of the data, so A to D
            // are admitted only then.
            return hint + (barcodeObj.codaBarStartStop() == NCWStartStopCode::Manual
                               ? QStringLiteral("0-9 A-D $ / : + - .")
                               : QStringLiteral("0-9 $ / : + - ."));
        case CODE128: case EAN128: return hint + localizedBarcodeText("All ASCII characters");
        case RSS: {
            const NCWBarcode::DataBarProperties* bar = barcodeObj.DataBar();
            // Without DataBar properties the model is unknown, and the hint stays at its bare
            // prefix.
            if (!bar) return hint;
            if (!isExpanded(bar->model().rawValue())) return hint + QStringLiteral("0-9");
            return hint + QStringLiteral("0-9 A-Z a-z ! \" % ' ( ) * + , - . / : ; < = > ? _ ") +
                   localizedBarcodeText("Space");
        }
        case NEWPOST: case GS1COMPOSITE: return hint;
        case PDF417: case QRCODE: case DATAMATRIX: case MAXICODE: case AZTECCODE:
            return hint + localizedBarcodeText("All characters");
        default: return hint + localizedBarcodeText("0-9 A-Z $");
    }
}

// Returns the inside of a regular expression's character class, without the brackets. A literal
// hyphen is therefore escaped, while a plain one forms a range. An empty result means that no
// limit applies, and validateCharacterType then accepts any input.
QString CoreBcdProtocol::validCharacterType(const NCWBarcode& barcodeObj) {
    switch (barcodeObj.bcdProtocol()) {
        // Small letters pass here although the hint names only A-Z.
        case CODE39: return QStringLiteral("0-9a-zA-Z$/%+. \\-");
        case ITF25: case UPCA: case UPCE: case EAN13: case EAN8: case POSTNET: case LASERBARCODE: case ISBN2:
        case ISBN5: case IMB: return QStringLiteral("0-9");
        case CODABAR:
            return barcodeObj.codaBarStartStop() == NCWStartStopCode::Manual ? QStringLiteral("0-9A-D$/:+.\\-")
                                                                              : QStringLiteral("0-9$:/.+\\-");
        // Three characters, NUL, hyphen and DEL, form the range of all 128 ASCII values. The NUL
        // is added as a QChar so that it counts as a character of the string rather than ending
        // it.
        case CODE128: case EAN128: return QString(QChar(u'\0')) + QStringLiteral("-") + QChar(u'\x7f');
        case RSS: {
            const NCWBarcode::DataBarProperties* bar = barcodeObj.DataBar();
            if (!bar) return {};
            if (!isExpanded(bar->model().rawValue())) return QStringLiteral("0-9");
            return QStringLiteral("0-9a-zA-Z!\"%'()*+,./:;<=>?_ \\-");
        }
        default: return {};
    }
}

// Tests the input against a single character class, so it judges which characters occur, not their
// order or number. Empty input passes.
bool CoreBcdProtocol::validateCharacterType(const QString& input, const NCWBarcode& barcodeObj) {
    QString set = validCharacterType(barcodeObj);
    if (set.isEmpty()) return true;
    const CoreBcdProtocol protocol(barcodeObj.bcdProtocol());
    if (protocol.has(I::controlCode)) {
        const auto& codes = protocol.is1DBarcode() ? ControlCode::codeList() : ControlCode::codeListWithoutFnc();
        for (ControlCode c : codes) set += c.visibleString();
        set += QChar(u'\n');
    }
    // `$` alone would also match before a final line feed; `\z` insists on the true end. For ITF25
    // the pattern is ^[0-9]*$\z, which takes "123" and refuses "12a".
    const std::optional<QStringList> matches = pregMatch(input, QStringLiteral("^[") + set + QStringLiteral("]*$\\z"));
    // The pattern has no groups, so a match yields one entry, the whole text.
    return matches && matches->size() == 1;
}
