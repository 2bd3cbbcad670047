#pragma once
// The barcode protocols as the editing screens see them: names, the data
// editor's items, digit counts and lists, option defaults, model names and
// the characters a symbology's data may hold. Every table switches on the raw
// protocol value and has a row for values it does not name.
#include "Enumerable.h"
#include "Object/NCWBarcodeEnums.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <set>
#include <utility>
#include <vector>

class NCWBarcode;

// One row of the data editor; raw value = declaration index.
class EditBarcodeItem : public EnumerableCase<EditBarcodeItem, 12> {
public:
    enum Case : int {
        model, eccLevel, digits, digitsList, fullWithZero, checkDigits, controlCode, startStopCodes,
        removeParentheses, add01, specificIndustrialProtocol, removeCharacter
    };
    constexpr EditBarcodeItem(Case c) : EnumerableCase(c) {}
    constexpr int rawValue() const { return position(); }
    friend constexpr bool operator<(EditBarcodeItem a, EditBarcodeItem b) { return a.position() < b.position(); }
};
using EditBarcodeItemSet = std::set<EditBarcodeItem>;

// The engine's protocol value; any integer is carried unchanged.
class CoreBcdProtocol {
public:
    enum Case : int64_t {
        CODE39 = 0, ITF25 = 1, UPCA = 2, UPCE = 3, EAN13 = 4, EAN8 = 5, CODABAR = 6, CODE128 = 7, EAN128 = 8,
        POSTNET = 9, LASERBARCODE = 10, ISBN2 = 11, ISBN5 = 12, RSS = 18, IMB = 22, NEWPOST = 269,
        PDF417 = 782, QRCODE = 783, DATAMATRIX = 784, MICROQRCODE = 785, MAXICODE = 787,
        GS1COMPOSITE = 788, AZTECCODE = 789
    };
    constexpr CoreBcdProtocol(int64_t raw) : raw_(raw) {}
    constexpr int64_t rawValue() const { return raw_; }
    friend constexpr bool operator==(CoreBcdProtocol a, CoreBcdProtocol b) { return a.raw_ == b.raw_; }

    bool isSupportedProtocol() const { return !editableItem().empty(); }
    QString displayName() const;
    QString localizedDisplayName() const;
    bool is1DBarcode() const;
    EditBarcodeItemSet editableItem() const;
    bool has(EditBarcodeItem item) const { return editableItem().count(item) != 0; }
    QStringList modelNamesList() const;

    std::pair<int64_t, int64_t> numberOfDigitsRange() const;
    // The range for a model's raw value; only GS1 DataBar's depends on it.
    std::pair<int64_t, int64_t> numberOfDigitsRange(std::optional<int64_t> model) const;
    int64_t defaultDigits() const;
    std::vector<int64_t> defaultDigitsList() const;
    bool defaultAutoDigits() const;
    bool defaultCheckDigits() const;
    int64_t defaultModel() const;
    NCWQRCodeECCLevel defaultQRCodeEccLevel() const { return NCWQRCodeECCLevel::M; }
    bool enableControlCodeFNC() const;
    bool defaultFillWithZero() const { return false; }
    NCWStartStopCode defaultStartStopCodes() const { return NCWStartStopCode::Manual; }
    bool defaultRemoveParentheses() const { return raw_ == EAN128; }
    bool defaultAdd01() const { return false; }
    bool defaultRemoveCharacter() const { return false; }
    std::vector<NCWSeparateCharacters> defaultRemoveCharacters() const;

    // Intelligent Mail: a ZIP-code length <-> the barcode's whole digit
    // count; every other protocol passes its argument through.
    int64_t convertToNumberOfDigitsIfNeeded(int64_t value) const;
    int64_t convertToZipCodeIfNeeded(int64_t digits) const;

    static constexpr int64_t databarAdd01CharactersCount = 2;

    static QString localizedCharacterType(const NCWBarcode& barcodeObj);
    static QString validCharacterType(const NCWBarcode& barcodeObj);
    // `input` in visible control-code form.
    static bool validateCharacterType(const QString& input, const NCWBarcode& barcodeObj);

private:
    int64_t raw_;
};

// The application's string tables, looked up under the English text.
QString localizedBarcodeText(const char* key);
