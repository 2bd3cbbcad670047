#pragma once
// The small sheet that covers the panel while the printer is asked for its
// medium; it closes when the answer is in.
#include "NotificationCenter.h"

#include <QDialog>

class QLabel;
class QProgressBar;

class CheckMediaProgressViewController : public QDialog {
    Q_OBJECT
public:
    static const QString checkMediaFinishNotification;

    explicit CheckMediaProgressViewController(QWidget* parent = nullptr);

    QLabel* checkMediaTextField() const { return checkMediaTextField_; }
    void closeProgress();

private:
    QLabel* checkMediaTextField_;
    QProgressBar* progressIndicator_;
    ScopedObserver finished_;
};
