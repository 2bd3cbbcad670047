/*
 * Holds the text and caret of a barcode data field and decides which changes stay. An edit, a
 * picked control code or the numbering switch puts a candidate in text_, and validateInputData
 * either accepts it or puts back preInputData_, the last accepted text. Options and lengths go
 * straight into the working barcode, while the text reaches it in storeData. The barcode has to be
 * set before loadData fills the text, and the digit count is brought up to date after the text has
 * settled.
 */
#include "Barcode/EditBarcodeDataInput.h"

#include "Barcode/CoreBcdProtocol+SideBarProperty.h"
#include "Barcode/NCWBarcode+EditInfo.h"
#include "Barcode/String+Regex.h"
#include "CommonOperateWrapper.h"
#include "Database/ControlCode.h"
#include "Object/NCWBarcode.h"
#include "Object/NCWBarcodeSets.h"
#include "String+NSString.h"

#include <QLocale>

namespace {

// The markers around a numbered part of the data. They stand in the text as ordinary characters,
// so counts and positions below must allow for their sizes.
const QString kPrefix = QString::fromLatin1(NCWBarcode::NumberingPrefix);
const QString kSuffix = QString::fromLatin1(NCWBarcode::NumberingSuffix);

bool contains(const NCWSeparateCharacterSet& kinds, NCWSeparateCharacters k) {
    return std::find(kinds.begin(), kinds.end(), k) != kinds.end();
}

}  // namespace

// Swaps the objects and nothing else: text, caret and button states still belong to the previous
// barcode until loadData is called.
void EditBarcodeDataInput::setBarcode(std::shared_ptr<NCWBarcode> working, std::shared_ptr<NCWBarcode> selected,
                                      bool selectedIsDatabaseLinked) {
    barcodeObj_ = std::move(working);
    selectedBarcodeObj_ = std::move(selected);
    selectedIsDatabaseLinked_ = selectedIsDatabaseLinked;
}

// Empty without a working barcode, so a caller tests barcodeObj_ before it dereferences the
// result.
std::optional<CoreBcdProtocol> EditBarcodeDataInput::protocol() const {
    if (!barcodeObj_) return std::nullopt;
    return CoreBcdProtocol(barcodeObj_->bcdProtocol());
}

bool EditBarcodeDataInput::is1DBarcode() const { return barcodeObj_ && protocol()->is1DBarcode(); }

// Runs in two parts: first what the protocol prescribes, then fixed starting values that are the
// same for every protocol. The symbology parts (QRCode, PDF417, DataBar, DataMatrix) are null for
// a barcode of another kind, hence the test before each use.
void EditBarcodeDataInput::initBarcodeInfo() {
    if (!barcodeObj_) return;
    NCWBarcode& b = *barcodeObj_;
    const CoreBcdProtocol p = *protocol();
    setBarcodeModel(p.defaultModel());
    if (auto* qr = b.QRCode()) qr->setEccLevel(p.defaultQRCodeEccLevel());
    if (auto* pdf = b.PDF417()) pdf->setEccLevel(BarcodeSidebar::defaultPDF417EccLevel(p));
    if (auto* bar = b.DataBar()) bar->setAuto01(p.defaultAdd01());
    // Automatic length and length go through the setters of this class because a DataBar keeps its
    // own pair of them.
    setBarcodeAutoLength(p.defaultAutoDigits());
    setBarcodeLength(p.defaultDigits());
    b.setZeroFill(p.defaultFillWithZero());
    b.setCheckDigit(p.defaultCheckDigits());
    b.setCodaBarStartStop(p.defaultStartStopCodes());
    b.setRemoveParentheses(p.defaultRemoveParentheses());
    // These separator setters write to QR Code and Data Matrix and do nothing for other protocols,
    // so no test is needed here.
    setBarcodeEnableSeparate(p.defaultRemoveCharacter());
    setBarcodeSeparateCharKinds(p.defaultRemoveCharacters());
    // No protocol has user-defined separators by default.
    setBarcodeSeparateManualChar(QString());
    if (auto* dm = b.DataMatrix()) dm->setFnc1(false);
    // The engine's own values for a new barcode.
    b.setShowChar(true);
    b.setCharAlign(NCWBarcodeCharacterAlign::Left);
    b.setEqualizeBar(false);
    b.setRatio(NCWBarcodeRatio::Ratio3);
    b.setEnableMargin(true);
    b.setWidth(NCWBarcodeWidth::Default);
    if (auto* pdf = b.PDF417()) pdf->setWidth(NCWBarcodeWidth::Default);
    b.setBearerBar(false);
    if (auto* pdf = b.PDF417()) {
        pdf->setAutoRow(true);
        pdf->setAutoColumn(true);
        pdf->setRow(90);
        pdf->setColumn(4);
    }
    if (auto* qr = b.QRCode()) qr->setCellSize(NCWCellSize::M);
    if (auto* dm = b.DataMatrix()) dm->setCellSize(NCWCellSize::M);
    if (auto* qr = b.QRCode()) {
        qr->setAutoVersion(true);
        qr->setVersion(1);
    }
    if (auto* dm = b.DataMatrix()) dm->setMacro(NCWDataMatrixMacro::MacroNone);
}

// Turns stored control codes into their visible form, puts the caret at the end and takes the text
// as accepted without checking it. A first edit that is refused therefore falls back to exactly
// what was loaded.
void EditBarcodeDataInput::loadData() {
    if (!barcodeObj_) return;
    text_ = ControlCode::visualizeBarcodeControlCode(QString::fromStdString(barcodeObj_->data()), is1DBarcode());
    preInputData_ = text_;
    cursor_ = {utf16count(text_), 0};
    updateDoneButtonState();
    updateEnableNumbering();
}

// Fits a range into the text. The location is clamped first because the room left for the length
// depends on it: in a text of 5 units {3, 4} becomes {3, 2} and {7, 2} becomes {5, 0}.
void EditBarcodeDataInput::setCursor(Range r) {
    const int64_t n = utf16count(text_);
    r.location = std::clamp<int64_t>(r.location, 0, n);
    r.length = std::clamp<int64_t>(r.length, 0, n - r.location);
    cursor_ = r;
    updateEnableNumbering();
}

// Rewrites the new text into the form the field shows, then has it judged. The characters are
// replaced and made visible before validation, so the rules see the same form that is kept.
void EditBarcodeDataInput::textChanged(const QString& newText, Range caret) {
    if (!barcodeObj_) return;
    QString t = replaceToEncodableCharacterIfNeeded(newText);
    t = ControlCode::visualizeControlCodeWithoutLF(t, is1DBarcode());
    if (is1DBarcode()) {
        // The caret moves back by the line feeds removed before it.
        const int64_t before = caret.location;
        // Counted before the line feeds are removed. With "12\n34" and the caret at 4, the four
        // units before it hold one line feed, so the caret ends at 3 in "1234".
        caret.location -= t.left(before).count(u'\n');
        t.remove(u'\n');
    }
    // Both are stored before the check because validateInputData works on text_ and may replace
    // it.
    text_ = t;
    cursor_ = caret;
    validateInputData();
    // A difference from t means the edit was refused and the earlier text is back. The caret of
    // the refused edit has no meaning there, so it goes to the end.
    setCursor(text_ == t ? caret : Range{utf16count(text_), 0});
    updateDigitsState();
}

// With automatic length the count follows the text. An empty text is left out, so clearing the
// field keeps the last length.
void EditBarcodeDataInput::updateDigitsState() {
    if (barcodeAutoLength() && !text_.isEmpty()) normalizeBarcodeLength();
}

// Announces that the next change is a deletion, which isAllowedContinueInput then lets through
// once. With an empty text there is nothing to delete, so no flag is left for a later insertion.
void EditBarcodeDataInput::deleteCommand() {
    if (!text_.isEmpty()) isDeleteCommand_ = true;
}

// An empty valid character type stands for a barcode without a restricted character set; there a
// line feed can be data.
bool EditBarcodeDataInput::returnInsertsLineFeed() const {
    return barcodeObj_ && CoreBcdProtocol::validCharacterType(*barcodeObj_).isEmpty();
}

// Replaces the selection with the picked code, or appends the code when the caret is at the end.
// The result passes the same check as typed text.
void EditBarcodeDataInput::insertControlCode(const QString& visibleStr) {
    QString t = text_;
    auto [loc, len] = cursor_;
    if (utf16count(t) > loc) {
        replaceInUTF16Range(t, loc, len, visibleStr);
        len = 0;
    } else {
        t += visibleStr;
    }
    // Measured in the changed text, where the inserted code now begins at loc, so that the caret
    // lands behind it.
    const int64_t newLoc = loc + getUTF16CharacterRange(t, loc);
    text_ = t;
    cursor_ = {newLoc, len};
    validateInputData();
    // After a refusal text_ is the earlier text again, and the new position may lie beyond its
    // end; setCursor clamps it.
    setCursor(cursor_);
    updateDigitsState();
}

// Switching on puts the markers around the selection, switching off takes them away. The selection
// keeps covering the same characters, without the markers.
void EditBarcodeDataInput::numbering(bool on) {
    QString t = text_;
    Range selection = cursor_;
    const auto [loc, len] = cursor_;
    if (on) {
        // The end marker goes in first: the start marker would shift every position behind it, loc
        // + len included.
        replaceInUTF16Range(t, loc + len, 0, kSuffix);
        replaceInUTF16Range(t, loc, 0, kPrefix);
        selection = {loc + kPrefix.size(), len};
    } else {
        const qsizetype r1 = t.indexOf(kPrefix), r2 = t.indexOf(kSuffix);
        if (numberOfNumberingCharacter(t).value_or(0) == 1 && r1 >= 0 && r2 > r1) {
            // The area begins where the start marker stood. With a marker of two units at 1 and
            // the end marker at 6, the content is 6 - (1 + 2) = 3 units long and the selection
            // becomes {1, 3}.
            selection = {r1, r2 - (r1 + kPrefix.size())};
            // Removed from the back, so r1 is still right for the second removal.
            t.remove(r2, kSuffix.size());
            t.remove(r1, kPrefix.size());
        } else {
            // Several pairs, unbalanced markers, or the end marker before the
            // start: no one area to keep selected, so all markers go.
            t.remove(kPrefix);
            t.remove(kSuffix);
            selection = {0, utf16count(t)};
        }
    }
    text_ = t;
    cursor_ = selection;
    validateInputData();
    // A second pair is refused by validation; the text then stays as it was and the caret goes to
    // its end.
    setCursor(text_ == t ? selection : Range{utf16count(text_), 0});
}

// With any code but Manual the barcode supplies the start and stop characters, so the letters A to
// D are taken out of the text.
void EditBarcodeDataInput::changeStartStopCode(NCWStartStopCode code) {
    if (barcodeObj_) barcodeObj_->setCodaBarStartStop(code);
    if (!(code == NCWStartStopCode::Manual)) {
        text_ = pregReplace(text_, QStringLiteral("[A-D]"), QString());
        // The fallback text is replaced as well; otherwise the next refused edit would bring the
        // removed letters back.
        preInputData_ = text_;
        setCursor(cursor_);
        updateDigitsState();
    }
    updateDoneButtonState();
}

// Checks the text a last time, writes it into the working barcode in engine form and then settles
// the length. Nothing here touches the label's barcode.
void EditBarcodeDataInput::storeData(std::optional<int64_t> selectedListDigits) {
    if (!barcodeObj_) return;
    validateInputData();
    const CoreBcdProtocol p = *protocol();
    // Raised to upper case after the check and before the data is written, so field and barcode
    // hold the same text.
    if (p == CoreBcdProtocol::CODE39) text_ = text_.toUpper();
    barcodeObj_->setData(ControlCode::restoreControlCodeForCore(text_, p.is1DBarcode()).toStdString());
    if (p.has(EditBarcodeItem::digits) && barcodeAutoLength()) {
        // The automatic length counts what the symbol will carry, not what was typed. "(01)123"
        // has 7 characters; with its 2 parentheses removed the length is 5.
        int64_t n = barcodeCharacterCount(QString::fromStdString(barcodeObj_->data()));
        if (enableRemoveParentheses() || isDatabarExpandedModel()) n -= countParentheses(text_);
        // The engine leaves every marker pair out of the count.
        if (barcodeObj_->hasNumberingArea())
            n -= numberOfNumberingCharacter(text_).value_or(0) * (kPrefix.size() + kSuffix.size());
        if (enableAdd01()) n += CoreBcdProtocol::databarAdd01CharactersCount;
        setBarcodeLength(n);
    }
    // The list entry counts here even when the length is automatic. Without an entry the
    // protocol's default is used.
    if (p.has(EditBarcodeItem::digitsList))
        setBarcodeLength(p.convertToNumberOfDigitsIfNeeded(selectedListDigits.value_or(p.defaultDigits())));
}

// Compares counts and not order: an end marker ahead of its start marker still counts as one pair.
// Unequal counts give an empty result, which is different from zero pairs.
std::optional<int64_t> EditBarcodeDataInput::numberOfNumberingCharacter(const QString& text) {
    const int64_t starts = text.count(kPrefix), ends = text.count(kSuffix);
    if (starts != ends) return std::nullopt;
    return starts;
}

// True when removing the chosen separators would leave no data; an empty text gives true as well.
bool EditBarcodeDataInput::hasOnlyRemoveCharacter(const QString& text) const {
    QString rest = text;
    const NCWSeparateCharacterSet kinds = barcodeSeparateCharKinds();
    if (contains(kinds, NCWSeparateCharacters::Manual)) {
        const QString manual = ControlCode::visualizeBarcodeControlCode(barcodeSeparateManualChar(), is1DBarcode());
        // The user-defined string goes first and as a whole. With "-x" and the hyphen both chosen,
        // removing hyphens first would break up "-x" and leave an "x" behind.
        if (!manual.isEmpty()) rest.remove(manual);
    }
    QString separators;
    for (NCWSeparateCharacters k : kinds) separators += QString::fromStdString(k.getString());
    for (QChar c : separators) rest.remove(c);
    return rest.isEmpty();
}

// Chooses the judge for a text: true hands it to the barcode's own checkData, false to the plain
// test of length and character type. The cases run from the special to the general, so their order
// matters.
bool EditBarcodeDataInput::shouldBarcodeObjCheckData(const QString& inputData) const {
    if (!barcodeObj_) return false;
    const NCWBarcode& b = *barcodeObj_;
    const CoreBcdProtocol p = *protocol();
    if (auto* maxi = b.MaxiCode())
        if (maxi->model() == NCWMaxiCodeModel::model2 || maxi->model() == NCWMaxiCodeModel::model3) return false;
    if (barcodeEnableSeparate()) return !hasOnlyRemoveCharacter(inputData);
    if (!p.is1DBarcode()) return true;
    if (auto* bar = b.DataBar())
        if (!bar->auto01()) return false;
    // A text of parentheses alone, such as "(" at the start of typing, would be empty once they
    // are removed.
    if (p.has(EditBarcodeItem::removeParentheses) && b.removeParentheses() &&
        numberOfParentheses() == barcodeCharacterCount(text_))
        return false;
    if (!p.has(EditBarcodeItem::startStopCodes)) {
        if (p == CoreBcdProtocol::LASERBARCODE || p == CoreBcdProtocol::POSTNET || p == CoreBcdProtocol::IMB)
            return false;
        // A fixed length without zero fill goes to the plain test, which accepts a text still
        // shorter than that length.
        return enableZeroFill() || barcodeAutoLength();
    }
    return false;
}

// The rules in order of rank: balanced markers, at most one new pair, then deletion, empty text
// and finally the content. Unbalanced markers are refused even for a deletion, so half a pair
// cannot remain.
bool EditBarcodeDataInput::isAllowedContinueInput(const QString& text) {
    if (!barcodeObj_) return false;
    const std::optional<int64_t> n = numberOfNumberingCharacter(text);
    if (!n) {
        isDeleteCommand_ = false;
        return false;
    }
    const int64_t previous = numberOfNumberingCharacter(preInputData_).value_or(0);
    // Going from one pair to two is refused. Data loaded with three pairs can keep them or drop to
    // two, since the limit applies to an increase.
    if (*n > 1 && *n > previous) return false;
    // The flag serves for one check. What is left after a deletion need not be complete data; the
    // Done state judges that separately.
    if (isDeleteCommand_) {
        isDeleteCommand_ = false;
        return true;
    }
    if (text.isEmpty()) return true;
    if (shouldBarcodeObjCheckData(text))
        return barcodeObj_->checkData(ControlCode::restoreControlCodeForCore(text, is1DBarcode()).toStdString());
    // The markers are not part of the data, so they count neither towards the length nor in the
    // character test.
    QString rest = text;
    rest.remove(kPrefix);
    rest.remove(kSuffix);
    if (barcodeCharacterCount(rest) > numberOfMaxDigits()) return false;
    return CoreBcdProtocol::validateCharacterType(rest, *barcodeObj_);
}

// The one place where a text is accepted or rolled back. A caller that needs to know the outcome
// compares text_ with what it put in.
void EditBarcodeDataInput::validateInputData() {
    if (isAllowedContinueInput(text_)) preInputData_ = text_;
    else text_ = preInputData_;
    updateDoneButtonState();
}

// Stricter than the input rules: an unfinished text may stay in the field while Done is off. For a
// barcode fed by a database Done is on whatever the text.
void EditBarcodeDataInput::updateDoneButtonState() {
    if (!barcodeObj_) return;
    QString data = text_;
    if (protocol()->has(EditBarcodeItem::controlCode))
        data = ControlCode::restoreControlCodeForCore(data, is1DBarcode());
    doneEnabled_ = isDatabaseLinked() || barcodeObj_->checkData(data.toStdString());
}

// A given length is brought into the range of the protocol and model. Without one, or for a
// protocol without a digits item, the length is taken from the text.
void EditBarcodeDataInput::normalizeBarcodeLength(std::optional<int64_t> length) {
    if (!barcodeObj_) return;
    const CoreBcdProtocol p = *protocol();
    if (length && p.has(EditBarcodeItem::digits)) {
        const auto [lo, hi] = p.numberOfDigitsRange(barcodeModel());
        setBarcodeLength(normalize(*length, lo, hi));
    } else {
        setBarcodeLength(dataLength(*barcodeObj_, text_));
    }
}

// Switching on needs a selection in the focused field and no database link. Switching off stays
// possible as long as the text has markers, with or without a selection.
void EditBarcodeDataInput::updateEnableNumbering() {
    const bool hasSelection = editing_ && cursor_.length > 0;
    const bool hasNumbering = numberOfNumberingCharacter(text_).value_or(0) > 0;
    numberingEnabled_ = (!isDatabaseLinked() && hasSelection) || hasNumbering;
    numberingOn_ = hasNumbering;
}

// Applies under a Japanese locale and to barcodes without a restricted character set. The yen sign
// becomes a backslash and the wave dash a fullwidth tilde; each swap is one UTF-16 unit for one,
// so caret positions stay right.
QString EditBarcodeDataInput::replaceToEncodableCharacterIfNeeded(const QString& string) const {
    if (!barcodeObj_ || QLocale().name().left(2) != QLatin1String("ja") ||
        !CoreBcdProtocol::validCharacterType(*barcodeObj_).isEmpty())
        return string;
    QString out = string;
    out.replace(QChar(0x00A5), QChar(u'\\'));
    out.replace(QChar(0x301C), QChar(0xFF5E));
    return out;
}

// ---- readings of the working copy

std::optional<int64_t> EditBarcodeDataInput::barcodeModel() const {
    return barcodeObj_ ? ::barcodeModel(*barcodeObj_) : std::nullopt;
}

// A missing model, a value the model type does not know or a protocol without models leaves the
// barcode unchanged.
void EditBarcodeDataInput::setBarcodeModel(std::optional<int64_t> model) {
    if (!barcodeObj_ || !model) return;
    NCWBarcode& b = *barcodeObj_;
    switch (b.bcdProtocol()) {
        case CoreBcdProtocol::RSS:
            if (auto m = NCWDatabarModel::init(*model); m && b.DataBar()) b.DataBar()->setModel(*m);
            break;
        case CoreBcdProtocol::PDF417:
            if (auto m = NCWPDF417Model::init(*model); m && b.PDF417()) b.PDF417()->setModel(*m);
            break;
        case CoreBcdProtocol::QRCODE:
            if (auto m = NCWQRCodeModel::init(*model); m && b.QRCode()) b.QRCode()->setModel(*m);
            break;
        case CoreBcdProtocol::DATAMATRIX:
            if (auto m = NCWDataMatrixModel::init(*model); m && b.DataMatrix()) b.DataMatrix()->setModel(*m);
            break;
        case CoreBcdProtocol::MAXICODE:
            if (auto m = NCWMaxiCodeModel::init(*model); m && b.MaxiCode()) b.MaxiCode()->setModel(*m);
            break;
        default: break;
    }
}

// A DataBar has its own automatic flag and length. Readers and setters must pick the same place,
// or a written value would not be read back.
bool EditBarcodeDataInput::barcodeAutoLength() const {
    if (!barcodeObj_) return false;
    if (auto* bar = barcodeObj_->DataBar()) return bar->autoLength();
    return barcodeObj_->autoLength();
}

void EditBarcodeDataInput::setBarcodeAutoLength(bool on) {
    if (!barcodeObj_) return;
    if (auto* bar = barcodeObj_->DataBar()) bar->setAutoLength(on);
    else barcodeObj_->setAutoLength(on);
}

// Digits as the sheet counts them; the barcode's own length may be in ZIP Code characters, which
// setBarcodeLength converts back to.
int64_t EditBarcodeDataInput::barcodeLength() const {
    if (!barcodeObj_) return 0;
    if (auto* bar = barcodeObj_->DataBar()) return bar->length();
    return protocol()->convertToNumberOfDigitsIfNeeded(barcodeObj_->length());
}

void EditBarcodeDataInput::setBarcodeLength(int64_t length) {
    if (!barcodeObj_) return;
    if (auto* bar = barcodeObj_->DataBar()) bar->setLength(length);
    else barcodeObj_->setLength(protocol()->convertToZipCodeIfNeeded(length));
}

// The longest text the field may hold, which can differ from the symbol's length. Parentheses that
// are removed add room. Start and stop characters supplied by the barcode take two places: a
// length of 10 leaves 8 to type.
int64_t EditBarcodeDataInput::numberOfMaxDigits() const {
    int64_t n = 1;
    if (!barcodeAutoLength()) n = barcodeLength();
    else if (barcodeObj_) n = protocol()->numberOfDigitsRange(barcodeModel()).second;
    if (enableRemoveParentheses() || isDatabarExpandedModel()) n += numberOfParentheses();
    if (isEnableAutoStartStopCode()) n -= 2;
    if (enableAdd01()) n -= CoreBcdProtocol::databarAdd01CharactersCount;
    return n;
}

bool EditBarcodeDataInput::enableZeroFill() const {
    return barcodeObj_ && protocol()->has(EditBarcodeItem::fullWithZero) && barcodeObj_->zeroFill();
}

bool EditBarcodeDataInput::enableRemoveParentheses() const {
    return barcodeObj_ && ::enableRemoveParentheses(*barcodeObj_);
}

int64_t EditBarcodeDataInput::numberOfParentheses() const { return countParentheses(text_); }

bool EditBarcodeDataInput::enableAdd01() const {
    const NCWBarcode::DataBarProperties* bar = barcodeObj_ ? barcodeObj_->DataBar() : nullptr;
    return bar && bar->auto01();
}

bool EditBarcodeDataInput::isDatabarExpandedModel() const {
    return barcodeObj_ && ::isDatabarExpandedModel(*barcodeObj_);
}

// Equal ends of the range mean there is no digit count to choose.
bool EditBarcodeDataInput::isFixedDigitsBarcode() const {
    if (!barcodeObj_) return false;
    const auto [lo, hi] = protocol()->numberOfDigitsRange(barcodeModel());
    return lo == hi;
}

bool EditBarcodeDataInput::isEnableAutoStartStopCode() const {
    return barcodeObj_ && barcodeObj_->bcdProtocol() == CoreBcdProtocol::CODABAR &&
           !(barcodeObj_->codaBarStartStop() == NCWStartStopCode::Manual);
}

// QR Code and Data Matrix each keep their own separator settings. Any other protocol reads as
// switched off here and gets empty values from the two readers below.
bool EditBarcodeDataInput::barcodeEnableSeparate() const {
    if (!barcodeObj_) return false;
    if (barcodeObj_->bcdProtocol() == CoreBcdProtocol::QRCODE && barcodeObj_->QRCode())
        return barcodeObj_->QRCode()->enableSeparate();
    if (barcodeObj_->bcdProtocol() == CoreBcdProtocol::DATAMATRIX && barcodeObj_->DataMatrix())
        return barcodeObj_->DataMatrix()->enableSeparate();
    return false;
}

void EditBarcodeDataInput::setBarcodeEnableSeparate(bool on) {
    if (!barcodeObj_) return;
    if (barcodeObj_->bcdProtocol() == CoreBcdProtocol::QRCODE && barcodeObj_->QRCode())
        barcodeObj_->QRCode()->setEnableSeparate(on);
    else if (barcodeObj_->bcdProtocol() == CoreBcdProtocol::DATAMATRIX && barcodeObj_->DataMatrix())
        barcodeObj_->DataMatrix()->setEnableSeparate(on);
}

NCWSeparateCharacterSet EditBarcodeDataInput::barcodeSeparateCharKinds() const {
    if (!barcodeObj_) return {};
    if (barcodeObj_->bcdProtocol() == CoreBcdProtocol::QRCODE && barcodeObj_->QRCode())
        return barcodeObj_->QRCode()->separateCharKinds();
    if (barcodeObj_->bcdProtocol() == CoreBcdProtocol::DATAMATRIX && barcodeObj_->DataMatrix())
        return barcodeObj_->DataMatrix()->separateCharKinds();
    return {};
}

void EditBarcodeDataInput::setBarcodeSeparateCharKinds(const NCWSeparateCharacterSet& kinds) {
    if (!barcodeObj_) return;
    if (barcodeObj_->bcdProtocol() == CoreBcdProtocol::QRCODE && barcodeObj_->QRCode())
        barcodeObj_->QRCode()->setSeparateCharKinds(kinds);
    else if (barcodeObj_->bcdProtocol() == CoreBcdProtocol::DATAMATRIX && barcodeObj_->DataMatrix())
        barcodeObj_->DataMatrix()->setSeparateCharKinds(kinds);
}

QString EditBarcodeDataInput::barcodeSeparateManualChar() const {
    if (!barcodeObj_) return {};
    if (barcodeObj_->bcdProtocol() == CoreBcdProtocol::QRCODE && barcodeObj_->QRCode())
        return QString::fromStdString(barcodeObj_->QRCode()->separateManualChar());
    if (barcodeObj_->bcdProtocol() == CoreBcdProtocol::DATAMATRIX && barcodeObj_->DataMatrix())
        return QString::fromStdString(barcodeObj_->DataMatrix()->separateManualChar());
    return {};
}

// Takes the string with real control codes; the field shows the visible form, so callers convert
// it first.
void EditBarcodeDataInput::setBarcodeSeparateManualChar(const QString& engineForm) {
    if (!barcodeObj_) return;
    if (barcodeObj_->bcdProtocol() == CoreBcdProtocol::QRCODE && barcodeObj_->QRCode())
        barcodeObj_->QRCode()->setSeparateManualChar(engineForm.toStdString());
    else if (barcodeObj_->bcdProtocol() == CoreBcdProtocol::DATAMATRIX && barcodeObj_->DataMatrix())
        barcodeObj_->DataMatrix()->setSeparateManualChar(engineForm.toStdString());
}
