#pragma once
// The popover that inserts a month calendar in one of its two layouts: each
// button shows the current month drawn by the engine in its layout, above
// its caption. A press hands the layout's engine format to the delegate,
// which makes the calendar, and closes the popover.
#include "ImageButton.h"
#include "WeakDelegate.h"

#include "Document/NGXDocument.h"
#include "Object/NCWCalendarEnums.h"

#include <QPointer>
#include <QWidget>

class InsertCalendarObjectViewController;
class QLabel;

class InsertCalendarObjectViewControllerDelegate {
public:
    virtual ~InsertCalendarObjectViewControllerDelegate() = default;
    virtual void insertCalendarObjectViewController(InsertCalendarObjectViewController& controller,
                                                    NCWCalendarFormat format) = 0;
};

class InsertCalendarObjectViewController : public QWidget {
    Q_OBJECT
public:
    // The previews are drawn by temporary objects of `document`; without
    // one the buttons have no pictures but still insert.
    explicit InsertCalendarObjectViewController(NGXDocument* document, QWidget* parent = nullptr);

    ImageButton* lineCalendarButton = nullptr;
    ImageButton* normalCalendarButton = nullptr;
    QLabel* normalCalendarText = nullptr;
    QLabel* lineCalendarText = nullptr;

    InsertCalendarObjectViewControllerDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(InsertCalendarObjectViewControllerDelegate* delegate) { delegate_.set(delegate); }

    static inline const QSize normalButtonSize{168, 132};
    static inline const QSize lineButtonSize{336, 44};

public slots:
    void insertNormalCalendar();
    void insertLineCalendar();

private:
    void setCalendarImage();
    QImage getCalendarImage(NCWCalendarFormat format, const QSize& size) const;
    void dismiss();

    QPointer<NGXDocument> document_;
    WeakDelegate<InsertCalendarObjectViewControllerDelegate> delegate_;
};
