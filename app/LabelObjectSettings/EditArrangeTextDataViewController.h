#pragma once
// The arranged-text data editor as the arranged-text panel opens it: one
// input line for the text of the objects it is given, written to all of them
// in one undoable edit when confirmed.
#include "Document/NGXDocument.h"

#include <QDialog>
#include <QPointer>

#include <memory>
#include <vector>

class NCWArrangeText;
class QLineEdit;

class EditArrangeTextDataViewController : public QDialog {
    Q_OBJECT
public:
    explicit EditArrangeTextDataViewController(NGXDocument* document, QWidget* parent = nullptr);

    // The objects to edit; the field shows the text they share, or nothing
    // when their texts differ.
    void setEditObjectInfo(const std::vector<std::shared_ptr<NCWArrangeText>>& objects);
    QLineEdit* inputField() const { return inputField_; }
    // Writes the field to every object (one undo step when any changed) and closes.
    void confirm();

private:
    QPointer<NGXDocument> document_;
    std::vector<std::shared_ptr<NCWArrangeText>> objects_;
    QLineEdit* inputField_ = nullptr;
};
