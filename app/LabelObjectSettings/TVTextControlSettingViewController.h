#pragma once
// The text fitting panel: one row per fitting mode (a radio button, a mode
// button and a description), showing the mode the targeted texts share and
// writing a chosen mode to all of them in one undoable edit. It has no tab:
// the font panel opens it below its fitting button and lends it its target mode.
#include "LabelObjectSettings/TVSettingViewController.h"
#include "LabelObjectSettings/TVTextFiled.h"

#include "NCWTextControl.h"

#include <QPointer>

#include <optional>

class NCWText;
class QAbstractButton;
class QRadioButton;
class QToolButton;

class TVTextControlSettingViewController : public TVSettingViewController {
    Q_OBJECT
public:
    explicit TVTextControlSettingViewController(QWidget* parent = nullptr);

    // The panel that opened this one, whose target mode it takes.
    QPointer<TVSettingViewController> presentingPanel;

    QRadioButton* freeRadioButton = nullptr;
    QRadioButton* longTextRadioButton = nullptr;
    QRadioButton* autoLengthRadioButton = nullptr;
    QRadioButton* fixedFrameRadioButton = nullptr;
    QRadioButton* longTextFixedRadioButton = nullptr;
    QToolButton* freeButton = nullptr;
    QToolButton* longTextButton = nullptr;
    QToolButton* autoLengthButton = nullptr;
    QToolButton* fixedFrameButton = nullptr;
    QToolButton* longTextFixedButton = nullptr;
    TVTextFiled* freeTextFiled = nullptr;
    TVTextFiled* longTextTextFiled = nullptr;
    TVTextFiled* autoLengthTextFiled = nullptr;
    TVTextFiled* fixedFrameTextFiled = nullptr;
    TVTextFiled* longTextFixedTextFiled = nullptr;

    // Each held with its object: a table cell's wrapper lives only as long
    // as someone keeps it.
    using TextList = std::vector<std::shared_ptr<NCWText>>;
    TextList targetTextObjects() const;
    static std::optional<NCWTextControl> control(const TextList& objects);
    void changeControl(const TextList& objects, NCWTextControl control);
    void onClickRadio(QObject* sender);
    void reflectSelectedObjectsInfo(const ObjectList& objects) override;
    // A radio button's state; mixed while the texts do not share a mode.
    static Qt::CheckState radioState(const QRadioButton* button);

protected:
    void viewDidLoad() override;
    void viewWillAppear() override;

private:
    void setLanguage();
    struct Row {
        NCWTextControl mode;
        QRadioButton* radio;
        QToolButton* button;
        TVTextFiled* text;
    };
    std::vector<Row> rows() const;
};
