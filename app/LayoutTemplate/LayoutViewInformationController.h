#pragma once
// The layout chooser's information pane: the gallery's medium filter ("All"
// or one medium of the printer), "Use Current Media Size" and "Skip this
// dialog at startup". It writes the two options to the settings itself and
// reports every change to its delegate; a fresh pane serves each showing.
#include "NCWMedia.h"
#include "NCWPrinter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QString>
#include <QWidget>

#include <optional>
#include <vector>

class LayoutViewInformationController;

class LayoutInformationViewControllerDelegate {
public:
    virtual ~LayoutInformationViewControllerDelegate() = default;
    virtual void layoutInformationViewController(LayoutViewInformationController* pane, NCWMedia media) = 0;
    virtual void layoutInformationViewControllerDidUpdateParameterMediaAll(LayoutViewInformationController* pane) = 0;
    virtual void layoutInformationViewControllerDidUpdateParameterWithIsUseCurrentMediaSize(
        LayoutViewInformationController* pane, bool on) = 0;
    virtual void layoutInformationViewControllerDidUpdateParameterWithIsDisplayOnlineContents(
        LayoutViewInformationController* pane, bool on) = 0;
};

class LayoutViewInformationController : public QWidget {
    Q_OBJECT
public:
    // Posted on the GUI thread with no sender and no user information, after
    // the pane has stored the new start-up choice.
    static const QString& startupSettingNotification() {
        static const QString name = QStringLiteral("StartupSettingNotification");
        return name;
    }

    explicit LayoutViewInformationController(QWidget* parent = nullptr);

    const QString keySelectedAll = QStringLiteral("All");
    std::optional<NCWPrinter> nowPrinter;
    std::optional<NCWMedia> nowMedia;
    bool isUseCurrentMediaSize = false;
    bool isDisplayOnlineContents = false;
    // Not owned: the chooser window outlives its pane.
    LayoutInformationViewControllerDelegate* delegate = nullptr;

    QLabel* mediaSizeField() const { return mediaSizeField_; }
    QComboBox* cmbMediaSize() const { return cmbMediaSize_; }
    QCheckBox* chkUseCurrentMediaSize() const { return chkUseCurrentMediaSize_; }
    QCheckBox* chkDisplayOnlineContents() const { return chkDisplayOnlineContents_; }
    QCheckBox* chkDisplayLayoutView() const { return chkDisplayLayoutView_; }

    // The control actions, as the user's changes run them.
    void cmbMediaSizeChanged();
    void chkUseCurrentMediaSizeChanged();
    void chkDisplayOnlineContentsChanged();
    void chkDisplayLayoutViewChanged();

    // The printer's media without the circular labels, in its order.
    static std::vector<NCWMedia> targetMediaList(NCWPrinter printer);
    static Qt::CheckState checkBoxState(bool isStateOn) { return isStateOn ? Qt::Checked : Qt::Unchecked; }
    static bool checkBoxBool(Qt::CheckState state) { return state == Qt::Checked; }

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void viewDidAppear();
    void initializeMediaSize();
    void updateCurrentParameter();
    void setLanguage();

    QLabel* mediaSizeField_;
    QComboBox* cmbMediaSize_;
    QCheckBox* chkUseCurrentMediaSize_;
    QCheckBox* chkDisplayOnlineContents_;
    QCheckBox* chkDisplayLayoutView_;
};
