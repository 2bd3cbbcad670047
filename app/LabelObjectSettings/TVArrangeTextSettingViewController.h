#pragma once
// The arranged-text panel: the targets' text (shown only; the data editor
// changes it) and their guide shape, of which it offers line, polyline,
// circle and arc line.
#include "LabelObjectSettings/TVSettingViewController.h"

#include "Object/NCWArrangeEnums.h"

#include <memory>
#include <vector>

class EditArrangeTextDataViewController;
class NCWArrangeText;
class QLabel;
class QLineEdit;
class QPushButton;
class TVSegmentedControl;

// The segment of a guide shape; -1 for the shapes the panel does not offer.
int menuIndex(NCWArrangeCategory category);

class TVArrangeTextSettingViewController : public TVSettingViewController {
    Q_OBJECT
public:
    using ArrangeTextList = std::vector<std::shared_ptr<NCWArrangeText>>;

    explicit TVArrangeTextSettingViewController(QWidget* parent = nullptr);

    // The layout "ArrangeTextProperty" makes this panel.
    static void registerLayout();

    QLabel* dataTitleLabel = nullptr;
    QLineEdit* dataField = nullptr;
    QPushButton* editButton = nullptr;
    QLabel* categoryTitleLabel = nullptr;
    TVSegmentedControl* arrCategorySegmentedControl = nullptr;

    // The arranged texts among the targets, in order.
    ArrangeTextList editTargetObjects() const;
    // The step gets the targets only when every one is an arranged text,
    // else an empty list.
    void arrangeTextObjectEdit(const std::function<bool(const ArrangeTextList&)>& process);
    static bool isSameText(const ArrangeTextList& objects);
    static bool isSameCategory(const ArrangeTextList& objects);

    void reflectSelectedObjectsInfo(const ObjectList& objects) override;
    void changeCategory(TVSegmentedControl* sender);
    // Hands the editor the arranged texts among the targets.
    void prepare(EditArrangeTextDataViewController& editor);

    // How the edit button presents the editor; tests put their own in.
    static std::function<void(EditArrangeTextDataViewController&)> presentEditor;

protected:
    void viewDidLoad() override;

private:
    void setLanguage();
    void reflectText(const ArrangeTextList& objects);
    void reflectCategory(const ArrangeTextList& objects);
    void openEditor();
};
