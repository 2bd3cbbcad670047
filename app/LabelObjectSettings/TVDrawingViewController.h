#pragma once
// The line-and-fill panel the shape and table panels embed: fill pattern and
// its two colours, line colour, style and width, and the styles of the two
// line ends. A choice goes to every target in one edit; patterns only to
// targets that all have an area, line ends only to targets that are all open
// lines.
#include "LabelObjectSettings/TVSettingViewController.h"

#include "NCWFigureLineEdgeStyle.h"
#include "LabelObjectTool/ObjectContentsData.h"
#include "NCWObjectEnums.h"

#include <QIcon>
#include <QSize>

#include <optional>
#include <vector>

class ColorSelectView;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;


// The shared text of "None", looked up once.
const QString& noneString();

// The popup entries of the line styles and line ends: an item's data is the
// style's raw value, its icon the style's picture.
QIcon lineStyleImage(NCWFigureLineStyle style);
QIcon lineEdgeBeginImage(NCWFigureLineEdgeStyle style);
QIcon lineEdgeEndImage(NCWFigureLineEdgeStyle style);
void addLineStyleItem(QComboBox& popup, NCWFigureLineStyle style);
void addLineEdgeBeginItem(QComboBox& popup, NCWFigureLineEdgeStyle style);
void addLineEdgeEndItem(QComboBox& popup, NCWFigureLineEdgeStyle style);

class TVDrawingViewController : public TVSettingViewController {
    Q_OBJECT
public:
    explicit TVDrawingViewController(QWidget* parent = nullptr);
    ~TVDrawingViewController() override;

    QLabel* fillTextField = nullptr;
    QLabel* patternTextField = nullptr;
    QComboBox* patternPopup = nullptr;
    QLabel* lineTextField = nullptr;
    QLabel* lineStyleTextField = nullptr;
    QComboBox* lineStylePopup = nullptr;
    QLabel* lineWidthTextField = nullptr;
    QComboBox* lineWidthPopup = nullptr;
    QLabel* lineEdgeTextField = nullptr;
    QComboBox* arrowBeginPopup = nullptr;
    QComboBox* arrowEndPopup = nullptr;
    QPushButton* invertColorButton = nullptr;
    QFrame* invertColorHorizontalLine = nullptr;
    ColorSelectView* fillColorSelectView = nullptr;
    ColorSelectView* lineColorSelectView = nullptr;

    const std::vector<PatternData>& patternDataList() const { return patternDataList_; }
    static constexpr QSize menuImageSize{99, 16};

    ObjectList targetDrawObjects() const { return targetObjects(); }
    // All or nothing: empty unless every target qualifies.
    ObjectList targetEdgeObjects() const;
    ObjectList targetAreaObjects() const;
    static ObjectList edgeObjects(const ObjectList& objects);
    static ObjectList areaObjects(const ObjectList& objects);

    // Fills each empty list once; the table's line styles include "None".
    void createMenuItems(bool forTable);

    void reflectSelectedObjectsInfo(const ObjectList& objects) override;

    void patternPopupPushed();
    void lineStylePopupPushed();
    void lineWidthPopupPushed();
    void arrowBeginPopupPushed();
    void arrowEndPopupPushed();
    void fillNone(const ObjectList& objects);
    void fillPattern(const ObjectList& objects, std::optional<int64_t> index);
    void applyPenColor(const QColor& color);
    void applyBrushColor(const QColor& color);
    void applyBackgroundColor(const QColor& color);

    static bool isAreaFillNone(const ObjectList& objects);
    static bool isAreaFillPattern(const ObjectList& objects);
    // One end a square cap and the other a round one.
    static bool isArrowRoundSquareNotEqual(const NCWObject& object);

protected:
    void viewDidLoad() override;

private:
    void createPatternList();
    void createLineStyleList(bool hasNone);
    void createLineWidthList();
    void createArrowBeginList();
    void createArrowEndList();
    void reflectPatternList(const ObjectList& objects);
    void reflectLineStyleList(const ObjectList& objects);
    void reflectLineWidthList(const ObjectList& objects);
    void reflectArrowBeginList(const ObjectList& objects);
    void reflectArrowEndList(const ObjectList& objects);
    void reflectObjectControlState(const ObjectList& objects);
    void reflectColorSettings(const ObjectList& objects);
    void changeArrow(bool begin);

    std::vector<PatternData> patternDataList_;
};
