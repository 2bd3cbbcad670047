#pragma once
// The sheet in which the text of an arranged text is typed. Given a guide
// shape it collects the text of a new object and hands it to its delegate;
// given objects, it shows the text they share and writes the new one to all
// of them in one undo step. Every user-perceived character typed or pasted
// stays one character of the text; only line breaks are taken out, as the
// text runs along one guide.
#include "Document/NGXDocument.h"
#include "WeakDelegate.h"
#include "MainWindow/TagNumber.h"

#include "Object/NCWArrangeEnums.h"

#include <QDialog>
#include <QPointer>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

class EditArrangeTextDataViewController;
class NCWArrangeText;
class QLabel;
class QLineEdit;
class QPushButton;

class EditArrangeTextDataViewControllerDelegate {
public:
    virtual ~EditArrangeTextDataViewControllerDelegate() = default;
    virtual void editArrangeTextDataViewController(EditArrangeTextDataViewController& controller,
                                                   const QString& text,
                                                   NCWArrangeCategory arrangeCategory) = 0;
};

class EditArrangeTextDataViewController : public QDialog {
    Q_OBJECT
public:
    // `document` is the one whose objects an edit changes.
    explicit EditArrangeTextDataViewController(NGXDocument* document, QWidget* parent = nullptr);

    QLabel* titleField = nullptr;
    QLineEdit* inputField = nullptr;
    QPushButton* doneButton = nullptr;
    QPushButton* cancelButton = nullptr;

    EditArrangeTextDataViewControllerDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(EditArrangeTextDataViewControllerDelegate* delegate) { delegate_.set(delegate); }
    // Where a new object goes; carried for the delegate.
    InsertTargetMode insertTargetMode = InsertTargetMode::Label;

    void setInitialInfo(NCWArrangeCategory selectedCategory);
    void setEditObjectInfo(const std::vector<std::shared_ptr<NCWArrangeText>>& objects);

    // The text with every character kept whole and the line breaks (CR, LF,
    // CR LF) taken out.
    static QString changeValidString(const QString& text);

public slots:
    void didSelectDone();
    void didSelectCancel();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void setLanguage();
    void controlTextDidChange();
    void changeDoneButton();

    QPointer<NGXDocument> document_;
    WeakDelegate<EditArrangeTextDataViewControllerDelegate> delegate_;
    std::optional<NCWArrangeCategory> arrTxtCategory_;
    std::vector<std::shared_ptr<NCWArrangeText>> arrTxtObjects_;
};
