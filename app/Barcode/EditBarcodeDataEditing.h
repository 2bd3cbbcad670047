#pragma once
// What the barcode property panel needs of the data sheet it opens for the
// selected barcode: the panel sits below the sheet's library, so it makes the
// sheet through the layout registry ("EditBarcodeData") and reaches it here.
#include "WindowPlacement.h"

#include <QDialog>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>

class NCWBarcode;
class NGXDocument;

class EditBarcodeDataEditing {
public:
    virtual ~EditBarcodeDataEditing() = default;
    // Edit mode on the label's barcode: the sheet works on a copy and
    // commits it in one document edit at Done.
    virtual void setSelectedBarcode(NGXDocument& document, const std::shared_ptr<NCWBarcode>& selectedBarcode) = 0;
};

// `sheet` in a window-modal dialog over `window`, opened at its size hint
// with the keyboard on the sheet's data field (its focus proxy); the dialog
// owns the sheet and goes when it closes.
inline QDialog* openBarcodeSheet(QWidget* window, QWidget* sheet) {
    auto* dialog = new QDialog(window);
    // Titled as the sheet is, with the symbology's name.
    if (sheet) dialog->setWindowTitle(sheet->windowTitle());
    WindowPlacement::fitTitle(*dialog);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    auto* layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(sheet);
    // A default button made before the dialog was is the dialog's default
    // only once made so again inside it.
    for (QPushButton* button : sheet->findChildren<QPushButton*>())
        if (button->isDefault()) {
            button->setDefault(false);
            button->setDefault(true);
        }
    dialog->resize(sheet->sizeHint());
    if (sheet->focusProxy()) sheet->focusProxy()->setFocus(Qt::OtherFocusReason);
    dialog->open();
    return dialog;
}
