#pragma once
// The popover that inserts a table of a preset size: a grid of picture
// buttons whose picture names carry the size as two digits, rows first, and
// the button that leads to typing the size. It only turns a press into a
// size for its delegate, which makes the table.
#include "ImageButton.h"
#include "WeakDelegate.h"

#include <QWidget>

#include <cstdint>

class QAbstractButton;
class QPushButton;

struct InsertTableSize {
    int64_t row = 0;
    int64_t column = 0;
};

// What both table-size dialogs report to: the preset chooser and the sheet
// where the size is typed.
class InsertTableObjectViewControllerDelegate {
public:
    virtual ~InsertTableObjectViewControllerDelegate() = default;
    virtual void insertTableObjectViewController(QWidget& controller, InsertTableSize size) = 0;
};

class InsertTableObjectViewController : public QWidget {
    Q_OBJECT
public:
    explicit InsertTableObjectViewController(QWidget* parent = nullptr);

    // "Set Matrix Number Manually": its command belongs to the presenter.
    QPushButton* manualButton = nullptr;

    InsertTableObjectViewControllerDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(InsertTableObjectViewControllerDelegate* delegate) { delegate_.set(delegate); }

    // The presets offered, rows 1 to 4 by columns 1 to 4.
    static constexpr int presetRows = 4;
    static constexpr int presetColumns = 4;
    static QString presetImageName(int rows, int columns);
    QList<ImageButton*> presetButtons() const;

    // Closes the popover that shows the chooser, or the chooser itself.
    void dismiss();

public slots:
    // A preset button's press: a picture name with exactly two digits is a
    // size; anything else is ignored and the popover stays.
    void insert(QAbstractButton* sender);

protected:
    // The presets are a grid walked from the keyboard: the arrows move
    // across and down it, Return or Enter chooses as a click does; the first
    // preset has the focus when the chooser shows.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    WeakDelegate<InsertTableObjectViewControllerDelegate> delegate_;
};
