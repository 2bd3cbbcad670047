/*
 * Shows one input field for the text of several objects and writes it back to them through the
 * document. The caller hands over the objects with setEditObjectInfo before the dialog is
 * confirmed; OK then runs confirm, while Cancel goes straight to reject and leaves the objects
 * untouched.
 */
#include "LabelObjectSettings/EditArrangeTextDataViewController.h"

#include "CommonOperateWrapper.h"
#include "LabelObjectSettings/TVSettingViewController.h"

#include "Object/NCWArrangeText.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QVBoxLayout>

EditArrangeTextDataViewController::EditArrangeTextDataViewController(NGXDocument* document, QWidget* parent)
    : QDialog(parent), document_(document) {
    setWindowTitle(TVSettingViewController::sidebarString(QStringLiteral("Arrange Text")));
    auto* layout = new QVBoxLayout(this);
    inputField_ = new QLineEdit(this);
    layout->addWidget(inputField_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &EditArrangeTextDataViewController::confirm);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void EditArrangeTextDataViewController::setEditObjectInfo(const std::vector<std::shared_ptr<NCWArrangeText>>& objects) {
    objects_ = objects;
    std::vector<std::optional<std::string>> texts;
    for (const auto& o : objects) texts.push_back(o->text());
    inputField_->setText(QString::fromStdString(CommonOperateWrapper::extractUniqValue(texts).value_or(std::string())));
}

void EditArrangeTextDataViewController::confirm() {
    const std::string text = inputField_->text().toStdString();
    if (document_ && !objects_.empty()) {
        // The copy keeps the looped list unchanged even if something reached from the edit calls
        // setEditObjectInfo.
        const auto objects = objects_;
        document_->edit([&](NGXDocument&) {
            // Tells the edit whether any text differed: with objects reading A and B and a field
            // of B, only the first is written and the result is true.
            bool changed = false;
            for (const auto& o : objects)
                if (o->text() != text) {
                    o->setText(text);
                    changed = true;
                }
            return changed;
        });
    }
    accept();
}
