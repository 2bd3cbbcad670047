#pragma once
// A row of exclusive segments of which one or none is selected; none is how
// a panel shows targets that differ.
#include <QWidget>

#include <vector>

class QToolButton;

class TVSegmentedControl : public QWidget {
    Q_OBJECT
public:
    explicit TVSegmentedControl(const QStringList& labels, QWidget* parent = nullptr);

    int segmentCount() const { return int(segments_.size()); }
    // -1 when no segment is selected.
    int selectedSegment() const;
    // Out of range (-1 among them) selects none.
    void setSelectedSegment(int index);
    QToolButton* segment(int index) const { return segments_.at(size_t(index)); }

    // Grows or shrinks the row; new segments have no label and are unselected.
    void setSegmentCount(int count);
    void setLabel(const QString& label, int index);
    // A fixed width in points; segments without one share what is left.
    void setWidth(double width, int index);
    double widthForSegment(int index) const { return widths_.at(size_t(index)); }

signals:
    // A click by the user, after the clicked segment became the selected one.
    void activated(int index);

private:
    void addSegment(const QString& label);

    std::vector<QToolButton*> segments_;
    std::vector<double> widths_;
};
