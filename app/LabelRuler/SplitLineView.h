#pragma once
// The one-point divider between the panes of the window's content row. Its
// colour is the window frame colour of the moment it was made.
#include <QColor>
#include <QWidget>

class SplitLineView : public QWidget {
    Q_OBJECT
public:
    // Made in code: the divider fixes its own width; the row gives its height.
    explicit SplitLineView(QWidget* parent = nullptr);

    static constexpr double splitLineWidth = 1.0;
    QColor splitLineColor() const { return splitLineColor_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor splitLineColor_;
};
