/*
 * Takes one line of text in a sheet and, on OK, sends it one of two ways. With no objects set, the
 * text goes to the delegate together with the category from setInitialInfo; with objects set, it
 * is written into them through the document's edit. Either setter is therefore called before the
 * user can confirm. Each change the user makes is first cleaned of line breaks, then decides
 * whether OK is enabled, which it is not while the field is empty.
 */
#include "ArrangeText/EditArrangeTextDataViewController.h"

#include "CharacterClusters.h"
#include "CommonOperateWrapper.h"
#include "SheetClosing.h"

#include "Object/NCWArrangeText.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

QString localized(const char* key) {
    return QCoreApplication::translate("Localizable", key);
}

// CR LF can form a single cluster, so the pair needs its own comparison beside the two single
// characters.
bool isLineBreak(QStringView cluster) {
    return cluster == u"\r" || cluster == u"\n" || cluster == u"\r\n";
}

}  // namespace

EditArrangeTextDataViewController::EditArrangeTextDataViewController(NGXDocument* document, QWidget* parent)
    : QDialog(parent), document_(document) {
    setObjectName(QStringLiteral("EditArrangeTextData"));
    auto* layout = new QVBoxLayout(this);
    titleField = new QLabel(this);
    layout->addWidget(titleField);
    inputField = new QLineEdit(this);
    inputField->setObjectName(QStringLiteral("inputField"));
    inputField->setMinimumWidth(280);
    layout->addWidget(inputField);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    cancelButton = new QPushButton(this);
    doneButton = new QPushButton(this);
    doneButton->setDefault(true);
    buttons->addWidget(cancelButton);
    buttons->addWidget(doneButton);
    layout->addLayout(buttons);
    connect(doneButton, &QPushButton::clicked, this, &EditArrangeTextDataViewController::didSelectDone);
    connect(cancelButton, &QPushButton::clicked, this, &EditArrangeTextDataViewController::didSelectCancel);
    // textEdited is emitted for the user's edits only, so the setText calls in this class do not
    // lead back into controlTextDidChange.
    connect(inputField, &QLineEdit::textEdited, this,
            &EditArrangeTextDataViewController::controlTextDidChange);
    setLanguage();
    changeDoneButton();
}

void EditArrangeTextDataViewController::setLanguage() {
    setWindowTitle(localized("Arrange Text"));
    titleField->setText(localized("Enter text"));
    doneButton->setText(localized("OK"));
    cancelButton->setText(localized("Cancel"));
}

// setEditObjectInfo fills the field without a textEdited signal, so OK is matched to the text
// here, before the user sees it.
void EditArrangeTextDataViewController::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    changeDoneButton();
}

void EditArrangeTextDataViewController::setInitialInfo(NCWArrangeCategory selectedCategory) {
    arrTxtCategory_ = selectedCategory;
}

void EditArrangeTextDataViewController::setEditObjectInfo(
    const std::vector<std::shared_ptr<NCWArrangeText>>& objects) {
    arrTxtObjects_ = objects;
    std::vector<std::optional<std::string>> texts;
    for (const auto& o : objects) texts.push_back(o ? std::optional(o->text()) : std::nullopt);
    // When no single text comes back, the field starts empty and OK stays off until something is
    // typed.
    inputField->setText(
        QString::fromStdString(CommonOperateWrapper::extractUniqValue(texts).value_or(std::string())));
}

QString EditArrangeTextDataViewController::changeValidString(const QString& text) {
    QString kept;
    kept.reserve(text.size());
    qsizetype at = 0;
    // The text goes in as UTF-8, but the lengths are used as UTF-16 counts, in step with QString
    // positions. The position moves on for dropped clusters too.
    for (int64_t length : CharacterClusterLengths(text.toStdString())) {
        const QStringView cluster = QStringView(text).mid(at, length);
        if (!isLineBreak(cluster)) kept += cluster;
        at += length;
    }
    return kept;
}

void EditArrangeTextDataViewController::controlTextDidChange() {
    const QString typed = inputField->text();
    const QString valid = changeValidString(typed);
    if (valid != typed) {
        // The caret stays after what was typed before it.
        const int cursor = inputField->cursorPosition();
        // Cleaning the prefix alone counts what survives of it: for "ab\ncd" with the caret at 4,
        // "ab\nc" becomes "abc" and the caret goes to 3. The caret is read before setText, which
        // moves it to the end.
        const int before = int(changeValidString(typed.left(cursor)).size());
        inputField->setText(valid);
        inputField->setCursorPosition(before);
    }
    changeDoneButton();
}

void EditArrangeTextDataViewController::changeDoneButton() {
    doneButton->setEnabled(!inputField->text().isEmpty());
}

void EditArrangeTextDataViewController::didSelectDone() {
    const QString text = inputField->text();
    if (arrTxtObjects_.empty()) {
        if (arrTxtCategory_)
            if (auto* d = delegate()) d->editArrangeTextDataViewController(*this, text, *arrTxtCategory_);
    } else if (document_) {
        const std::string utf8 = text.toStdString();
        // The copy shares ownership of the objects for the length of the edit, whatever happens to
        // the member list meanwhile.
        const auto objects = arrTxtObjects_;
        // OK on the text as shown is no edit: no undo step that undoes nothing.
        document_->edit([&](NGXDocument&) {
            bool changed = false;
            // Null entries are skipped. With the texts "A" and "B" and "A" typed, only the second
            // object is written.
            for (const auto& o : objects)
                if (o && o->text() != utf8) {
                    o->setText(utf8);
                    changed = true;
                }
            return changed;
        });
    }
    closeSheet(this);
}

void EditArrangeTextDataViewController::didSelectCancel() {
    closeSheet(this);
}
