#pragma once
// The placeholder page when nothing is selected: "Not Selected", and on a
// label without objects also "None Object". Blank inside a table cell's panel.
#include "LabelObjectSettings/TVSettingViewController.h"

class QLabel;

class TVUnselectedViewController : public TVSettingViewController {
    Q_OBJECT
public:
    explicit TVUnselectedViewController(QWidget* parent = nullptr);

    QLabel* unselectedTextField = nullptr;
    QLabel* addObjectTextField = nullptr;

protected:
    void viewDidLoad() override;
    void viewWillAppear() override;

private:
    void setString();
};
