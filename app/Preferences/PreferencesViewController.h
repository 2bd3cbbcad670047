#pragma once
// The "General" page of the preferences window. Every control shows the
// settings store's value when the page is built and writes it back the moment
// it is clicked; nothing is collected and applied later.
#include "NotificationCenter.h"

#include <QWidget>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QLabel;
class QRadioButton;

class PreferencesViewController : public QWidget {
    Q_OBJECT

public:
    explicit PreferencesViewController(QWidget* parent = nullptr);

    // Start-up pair, unit pair, then the two check boxes, from the store.
    void initRadioStatus();
    void changeStartupSetting();
    void updateStartupSetting(const Notification& notification);
    // Texts are set each time the page is shown, so a string table loaded
    // while the window was hidden shows at the next opening.
    void setLanguage();
    // Marks the content of every document window for repainting.
    static void refreshMainView();

    // The actions each receive the button that was clicked.
    void pushDisplayNewBtn(QAbstractButton* sender);
    void pushCreateNewBtn(QAbstractButton* sender);
    void pushMillimeterBtn(QAbstractButton* sender);
    void pushInchBtn(QAbstractButton* sender);
    void pushAlignToGuide(QAbstractButton* sender);
    void pushFrameOfObject(QAbstractButton* sender);

    QLabel* openLabel = nullptr;
    QRadioButton* displayNewRadio = nullptr;
    QRadioButton* createNewLayoutRadio = nullptr;
    QLabel* unitLabel = nullptr;
    QRadioButton* mmRadio = nullptr;
    QRadioButton* inchRadio = nullptr;
    QCheckBox* AlignToGuideChkBox = nullptr;
    QLabel* arrangeLabel = nullptr;
    QLabel* displayLabel = nullptr;
    QCheckBox* frameOfObjectChkBox = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildControls();
    void connectAction(QAbstractButton* button, void (PreferencesViewController::*action)(QAbstractButton*));

    QButtonGroup* startupGroup_ = nullptr;
    QButtonGroup* unitGroup_ = nullptr;
    // Ends with the page.
    ScopedObserver startupObserver_;
};
