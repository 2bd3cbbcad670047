#pragma once
// The Table tab: row and column counts, the eight grid commands of the
// window's Table menu, the selected cells' height and width in the display
// unit, the two size flags, and the embedded line-and-fill panel with the
// table's line styles.
#include "LabelObjectSettings/TVSettingViewController.h"

#include "NotificationCenter.h"

#include <QPointer>
#include <QSizeF>

#include <functional>

class NCWTable;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TVDrawingViewController;
class TVStepper;

// What the table panel needs of the document window it sits in; the window's
// area fills it in (the panel's area cannot see the window).
struct TVTableWindowCommands {
    // Runs a Table menu command ("addRowToTableObject:") of the window that
    // shows `panel`, through the window's own validation.
    std::function<void(QWidget* panel, const QString& selector)> send;
    // Whether the Table menu would enable the command for this table.
    std::function<bool(NCWTable& table, const QString& selector)> isEnabled;
    // Ends text editing on the canvas of the document's window.
    std::function<void(NGXDocument& document)> stopTextEdit;
};

class TVTableSettingViewController : public TVSettingViewController {
    Q_OBJECT
public:
    explicit TVTableSettingViewController(QWidget* parent = nullptr);
    ~TVTableSettingViewController() override;

    static TVTableWindowCommands& windowCommands();

    const QSizeF minSize{0, 0};
    const QSizeF maxSize{85040, 85040};

    QLabel* matrixTitleLabel = nullptr;
    QLabel* rowLabel = nullptr;
    QLineEdit* rowTextFiled = nullptr;
    TVStepper* rowStepper = nullptr;
    QLabel* columnLabel = nullptr;
    QLineEdit* columnTextField = nullptr;
    TVStepper* columnStepper = nullptr;
    QPushButton* addRowButton = nullptr;
    QPushButton* addColumnButton = nullptr;
    QPushButton* deleteRowButton = nullptr;
    QPushButton* deleteColumnButton = nullptr;
    QLabel* arrangeCellTitleLabel = nullptr;
    QPushButton* mergeButton = nullptr;
    QPushButton* unmergeButton = nullptr;
    QLabel* cellHeightLabel = nullptr;
    QLineEdit* cellHeightTextFiled = nullptr;
    TVStepper* cellHeightStepper = nullptr;
    QLabel* cellWidthLabel = nullptr;
    QLineEdit* cellWidthTextFiled = nullptr;
    TVStepper* cellWidthStepper = nullptr;
    QPushButton* equalHeightButton = nullptr;
    QPushButton* equalWidthButton = nullptr;
    QCheckBox* adjustSizeCheckButton = nullptr;
    QCheckBox* holdSizeCheckButton = nullptr;
    QPointer<TVDrawingViewController> drawingViewController;

    void setRepresentedObject(const QVariant& value) override;
    void reflectSelectedObjectsInfo(const ObjectList& objects) override;

    void updateUnit();
    void updateUI(NCWTable& table);
    void updateUIParameter(NCWTable& table);
    void validateUI(NCWTable& table);
    void tableObjectEdit(const std::function<bool(NCWTable&)>& process);

    void onClickRowStepper();
    void onClickColumnStepper();
    void onClickHeightStepper();
    void onClickWidthStepper();
    void onCheckAdjustSize();
    void onCheckHoldSize();
    void controlTextDidEndEditing(QLineEdit* field);
    void sendGridCommand(const QString& selector);

protected:
    void viewDidLoad() override;

private:
    void localize();
    void cellEdit(NCWTable& table, const std::function<void(NCWTable&)>& process);
    void stopTextEdit();
    void stepCount(bool rows);
    void stepCellSize(bool height);
    void setCellSize(NCWTable& table, bool height, double displayValue, bool* changed);

    ScopedObserver unitObserver_;
};
