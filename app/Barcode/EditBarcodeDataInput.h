#pragma once
// What the barcode data sheet does with its data field, apart from the
// widgets: the working barcode's readings, the input rules that keep or
// refuse each change of the text, the digit count that follows the data, the
// numbering markers, picked control codes and the data stored at Done. The
// sheet mirrors `text()` and `cursor()` into its field after every call.
#include "Barcode/CoreBcdProtocol+EditInfo.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

class NCWBarcode;

class EditBarcodeDataInput {
public:
    // A UTF-16 range of the field's text.
    struct Range {
        int64_t location = 0;
        int64_t length = 0;
        friend bool operator==(const Range&, const Range&) = default;
    };

    // The working copy and, when editing, the label's barcode (read only
    // here) with whether a database field feeds it.
    void setBarcode(std::shared_ptr<NCWBarcode> working, std::shared_ptr<NCWBarcode> selected = nullptr,
                    bool selectedIsDatabaseLinked = false);
    NCWBarcode* barcodeObj() const { return barcodeObj_.get(); }
    NCWBarcode* selectedBarcodeObj() const { return selectedBarcodeObj_.get(); }
    std::optional<CoreBcdProtocol> protocol() const;
    bool is1DBarcode() const;

    // Protocol defaults into the working copy (a barcode without data).
    void initBarcodeInfo();
    // The field's text as the sheet first shows it, taken as accepted.
    void loadData();

    const QString& text() const { return text_; }
    Range cursor() const { return cursor_; }
    void setCursor(Range r);
    const QString& preInputData() const { return preInputData_; }
    bool isDeleteCommand() const { return isDeleteCommand_; }
    bool doneEnabled() const { return doneEnabled_; }
    // The numbering switch of the sheet: usable, and shown on.
    bool numberingEnabled() const { return numberingEnabled_; }
    bool numberingOn() const { return numberingOn_; }
    // The field has keyboard focus; a selection only counts while it has.
    void setEditing(bool editing) { editing_ = editing; }

    // ---- events of the field
    // The field's text after an edit, with the caret the edit left.
    void textChanged(const QString& newText, Range caret);
    // A delete command reached the field (before the text changes).
    void deleteCommand();
    // Return: true when it goes into the data as a line feed.
    bool returnInsertsLineFeed() const;
    void endEditing() { editing_ = false; updateEnableNumbering(); }
    // Hand-offs of the control-code picker and the numbering switch.
    void insertControlCode(const QString& visibleStr);
    void numbering(bool on);
    // The start/stop segments: codes the symbol supplies leave the data.
    void changeStartStopCode(NCWStartStopCode code);

    // Done, up to the commit: the final text and length into the working copy.
    // `selectedListDigits` is the digit list's chosen entry as shown.
    void storeData(std::optional<int64_t> selectedListDigits);

    // ---- input rules
    static std::optional<int64_t> numberOfNumberingCharacter(const QString& text);
    bool hasOnlyRemoveCharacter(const QString& text) const;
    bool shouldBarcodeObjCheckData(const QString& inputData) const;
    bool isAllowedContinueInput(const QString& text);
    void validateInputData();
    void updateDoneButtonState();
    void normalizeBarcodeLength(std::optional<int64_t> length = std::nullopt);
    // The digit count follows the data while it is automatic; the sheet
    // then shows barcodeLength() in its digit controls.
    void updateDigitsState();
    void updateEnableNumbering();
    QString replaceToEncodableCharacterIfNeeded(const QString& string) const;

    // ---- readings of the working copy
    std::optional<int64_t> barcodeModel() const;
    void setBarcodeModel(std::optional<int64_t> model);
    bool barcodeAutoLength() const;
    void setBarcodeAutoLength(bool on);
    int64_t barcodeLength() const;
    void setBarcodeLength(int64_t length);
    int64_t numberOfMaxDigits() const;
    bool enableZeroFill() const;
    bool enableRemoveParentheses() const;
    int64_t numberOfParentheses() const;
    bool enableAdd01() const;
    bool isDatabarExpandedModel() const;
    bool isFixedDigitsBarcode() const;
    bool isEnableAutoStartStopCode() const;
    bool barcodeEnableSeparate() const;
    void setBarcodeEnableSeparate(bool on);
    NCWSeparateCharacterSet barcodeSeparateCharKinds() const;
    void setBarcodeSeparateCharKinds(const NCWSeparateCharacterSet& kinds);
    QString barcodeSeparateManualChar() const;
    void setBarcodeSeparateManualChar(const QString& engineForm);

private:
    bool isDatabaseLinked() const { return selectedBarcodeObj_ && selectedIsDatabaseLinked_; }

    std::shared_ptr<NCWBarcode> barcodeObj_;
    std::shared_ptr<NCWBarcode> selectedBarcodeObj_;
    QString text_;
    QString preInputData_;
    Range cursor_;
    bool isDeleteCommand_ = false;
    bool doneEnabled_ = false;
    bool numberingEnabled_ = false;
    bool numberingOn_ = false;
    bool editing_ = true;
    bool selectedIsDatabaseLinked_ = false;
};
