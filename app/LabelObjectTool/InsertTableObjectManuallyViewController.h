#pragma once
// The sheet "Insert Table" in which the number of rows and of columns of a
// new table is typed or stepped. Each stepper holds its value and range; the
// text box beside it only mirrors it, so a typed value outside the range is
// replaced by the nearest limit at once. Insert reports rows and columns to
// the same delegate as the preset chooser.
#include "InsertTableObjectViewController.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class TVStepper;

class InsertTableObjectManuallyViewController : public QDialog {
    Q_OBJECT
public:
    explicit InsertTableObjectManuallyViewController(QWidget* parent = nullptr);
    ~InsertTableObjectManuallyViewController() override;

    InsertTableObjectViewControllerDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(InsertTableObjectViewControllerDelegate* delegate) { delegate_.set(delegate); }

    QLabel* rowLabel = nullptr;
    QLabel* columnLabel = nullptr;
    QLineEdit* rowTextBox = nullptr;
    QLineEdit* columnTextBox = nullptr;
    QPushButton* cancelButton = nullptr;
    QPushButton* insertButton = nullptr;
    TVStepper* rowStepper = nullptr;
    TVStepper* columnStepper = nullptr;
    QLabel* descriptionLabel = nullptr;

    // The limits of a table inserted this way, and where both numbers start.
    static constexpr int minimumCount = 1;
    static constexpr int maximumCount = 100;
    static constexpr int startCount = 2;

public slots:
    void onClickStepper();
    void insert();

private:
    void localize();
    void updateTextBoxValue();
    void controlTextDidChange(QLineEdit* field);
    void controlTextDidEndEditing();

    WeakDelegate<InsertTableObjectViewControllerDelegate> delegate_;
};
