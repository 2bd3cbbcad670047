#pragma once
// The popover that inserts a date or a time stamp: two buttons titled with
// today's date and the current time in the layouts new stamps take, so the
// user sees what the object will show. A click goes to the delegate, which
// makes the object, and closes the popover.
#include "WeakDelegate.h"
#include "InsertTimestampFormats.h"

#include <QString>
#include <QWidget>

class InsertTimestampObjectViewController;
class QPushButton;

class InsertTimestampObjectViewControllerDelegate {
public:
    virtual ~InsertTimestampObjectViewControllerDelegate() = default;
    virtual void insertTimestampObjectViewControllerDidSelectDate(
        InsertTimestampObjectViewController& controller) = 0;
    virtual void insertTimestampObjectViewControllerDidSelectTime(
        InsertTimestampObjectViewController& controller) = 0;
};

class InsertTimestampObjectViewController : public QWidget {
    Q_OBJECT
public:
    explicit InsertTimestampObjectViewController(QWidget* parent = nullptr);

    QPushButton* timeButton = nullptr;
    QPushButton* dateButton = nullptr;

    InsertTimestampObjectViewControllerDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(InsertTimestampObjectViewControllerDelegate* delegate) { delegate_.set(delegate); }

public slots:
    void insertDate();
    void insertTime();

private:
    struct DateTimeTexts {
        QString data;
        QString time;
    };
    static DateTimeTexts getCurrentDateTime();
    // Closes the popover that shows the controller, or the controller itself.
    void dismiss();

    WeakDelegate<InsertTimestampObjectViewControllerDelegate> delegate_;
};
