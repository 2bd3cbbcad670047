/*
 * Offers a grid of preset buttons and turns a click, Return or Enter into a table size for the
 * delegate. The size travels in the picture name: the constructor writes it there and insert()
 * reads the digits back. Keyboard movement relies on the buttons' creation order, row by row,
 * because presetButtons() lists the children and eventFilter() computes row and column from the
 * list position.
 */
#include "InsertTableObjectViewController.h"

#include "Resources/NuvexResources.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace {
const QSize kPresetSize{44, 36};
}

// Two rows by three columns give "TVInsertTable23Image". Each count must stay a single digit: 10
// rows would put three digits in the name, and insert() would ignore the button.
QString InsertTableObjectViewController::presetImageName(int rows, int columns) {
    return QStringLiteral("TVInsertTable%1%2Image").arg(rows).arg(columns);
}

InsertTableObjectViewController::InsertTableObjectViewController(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("InsertTable"));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    grid->setSpacing(4);
    // Counts start at 1 because they go into the names and tooltips; the layout cells start at 0.
    // Keep rows as the outer loop, or the arrow keys would move the wrong way.
    for (int r = 1; r <= presetRows; ++r)
        for (int c = 1; c <= presetColumns; ++c) {
            auto* button = new ImageButton(this);
            button->setFixedSize(kPresetSize);
            const QString name = presetImageName(r, c);
            button->setObjectName(name);
            // The picture is requested at twice the button's size less 8 each way: (44 - 8) * 2 by
            // (36 - 8) * 2, so 72 by 56.
            button->setImage(nuvexImage(name, (kPresetSize - QSize(8, 8)) * 2).toImage(), name);
            button->setToolTip(QStringLiteral("%1 × %2").arg(r).arg(c));
            connect(button, &QToolButton::clicked, this, [this, button] { insert(button); });
            button->installEventFilter(this);
            grid->addWidget(button, r - 1, c - 1);
        }
    layout->addLayout(grid);
    manualButton = new QPushButton(this);
    manualButton->setObjectName(QStringLiteral("manualButton"));
    manualButton->setAutoDefault(false);
    layout->addWidget(manualButton);
    manualButton->setText(QCoreApplication::translate("Localizable", "Set Matrix Number Manually"));
}

QList<ImageButton*> InsertTableObjectViewController::presetButtons() const {
    // The manual button is not an ImageButton and so stays out of the list.
    return findChildren<ImageButton*>(QString(), Qt::FindDirectChildrenOnly);
}

void InsertTableObjectViewController::insert(QAbstractButton* sender) {
    auto* button = dynamic_cast<ImageButton*>(sender);
    // A button whose picture is null does nothing when pressed, even if its name holds a size.
    if (!button || button->image().isNull() || button->imageName().isEmpty()) return;
    std::vector<int64_t> digits;
    for (QChar ch : button->imageName())
        if (ch >= u'0' && ch <= u'9') digits.push_back(ch.unicode() - u'0');
    if (digits.size() != 2) return;
    // The delegate may delete the chooser while it handles the size; dismiss() must not run then.
    QPointer<InsertTableObjectViewController> self(this);
    if (auto* d = delegate())
        d->insertTableObjectViewController(*this, InsertTableSize{digits[0], digits[1]});
    if (self) dismiss();
}

void InsertTableObjectViewController::dismiss() {
    QWidget* host = window();
    if (host != this)
        host->close();
    else
        close();
}

bool InsertTableObjectViewController::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, event);
    const QList<ImageButton*> presets = presetButtons();
    const int at = presets.indexOf(qobject_cast<ImageButton*>(watched));
    if (at < 0) return QWidget::eventFilter(watched, event);
    // Position 6 is row 1, column 2, counted from 0. Down makes it row 2, and 2 * 4 + 2 = 10 is
    // the button that gets the focus.
    int row = at / presetColumns, column = at % presetColumns;
    switch (static_cast<QKeyEvent*>(event)->key()) {
    // Movement stops at the edges and does not wrap; the key is still consumed there.
    case Qt::Key_Left: column = std::max(0, column - 1); break;
    case Qt::Key_Right: column = std::min(presetColumns - 1, column + 1); break;
    case Qt::Key_Up: row = std::max(0, row - 1); break;
    case Qt::Key_Down: row = std::min(presetRows - 1, row + 1); break;
    case Qt::Key_Return:
    // The chooser may be gone after insert(), so this returns at once without touching a member.
    case Qt::Key_Enter: insert(presets[at]); return true;
    default: return QWidget::eventFilter(watched, event);
    }
    const int next = row * presetColumns + column;
    if (next < presets.size()) presets[next]->setFocus(Qt::TabFocusReason);
    return true;
}

void InsertTableObjectViewController::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    const QList<ImageButton*> presets = presetButtons();
    if (!presets.isEmpty() && !presets.front()->hasFocus()) presets.front()->setFocus(Qt::TabFocusReason);
}
