#pragma once
// The sidebar's text panel: font and face, size, bold, italic, underline and
// decoration, underline and strikeout types, colours, alignment, writing
// direction, character and line spacing and text fitting of its targets.
// Every control shows what its targets share, or a mixed state, and writes
// through the document's undoable edit; the steppers write live while held
// and leave one undo step at release.
#include "LabelObjectSettings/TVFontSettingLimits.h"
#include "LabelObjectSettings/TVFontTarget.h"
#include "LabelObjectSettings/TVSettingViewController.h"
#include "LabelObjectTool/NumberingPropertyViewController.h"
#include "Print/Stepper/TVStepper.h"

#include "NCWTextControl.h"
#include "NCWTextProperty.h"

#include <QComboBox>
#include <QPointer>

#include <optional>

class ColorSelectView;
class QAction;
class QButtonGroup;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QToolButton;
class TVTextControlSettingViewController;

inline const QString decorateMenuIdentifierNoEffect = QStringLiteral("No Effects");
inline const QString decorateMenuIdentifierShadowLight = QStringLiteral("Shadow Light");
inline const QString decorateMenuIdentifierShadow = QStringLiteral("Shadow");
inline const QString decorateMenuIdentifierOutline = QStringLiteral("Outline");
inline const QString decorateMenuIdentifierSurround = QStringLiteral("Surround");
inline const QString decorateMenuIdentifierFrameOut = QStringLiteral("Frame Out");
inline const QString decorateMenuIdentifierInvertTextColor = QStringLiteral("Invert Text Color");

// The font name pop-up: its list's opening and closing are the menu's.
class TVFontNamePopUp : public QComboBox {
    Q_OBJECT
public:
    using QComboBox::QComboBox;
    void showPopup() override;
    void hidePopup() override;

signals:
    void menuWillOpen();
    void menuDidClose();
};

class TVFontSettingViewController : public TVSettingViewController,
                                    public TVStepperDelegate,
                                    public NumberingPropertyViewControllerDelegate {
    Q_OBJECT
public:
    // Each held with its object: a table cell's wrapper lives only as long
    // as someone keeps it.
    using TextTargets = std::vector<std::shared_ptr<NCWTextProperty>>;
    enum class FontStyle : int { bold, italic, underline, decoration };
    enum class Underline : int { none, single, double_ };
    enum class Strikeout : int { none, single, double_ };
    enum class AlignmentHorizontal : int { left, center, right, equal };
    enum class AlignmentVertical : int { top, center, bottom };
    enum class Wrighting : int { horizontal, vertical };

    struct TextControlState {
        bool adjustWidth, adjustHeight, wrap, wrapEnable;
        bool operator==(const TextControlState&) const = default;
    };
    static TextControlState textControlState(NCWTextControl control);
    static NCWTextControl textControl(bool adjustWidth, bool adjustHeight, bool wrap);
    static QString textControlImageName(std::optional<NCWTextControl> control);

    explicit TVFontSettingViewController(QWidget* parent = nullptr);
    ~TVFontSettingViewController() override;
    // The sidebar makes the panel of the scene "TextProperty" through the layout registry.
    static void registerLayout();

    void setDocument(NGXDocument* document) override;
    void reflectSelectedObjectsInfo(const ObjectList& objects) override;
    void ngxDocumentDidChangeSelectedTableCell(NGXDocument& document, NCWTable& table) override;
    void ngxDocumentDidChangeSelectedObjects(NGXDocument& document, const ObjectList& selected,
                                             const ObjectList& added, const ObjectList& removed) override;

    // The targets by what they carry; read afresh at every call.
    TextTargets editTargetTextProperties() const;
    std::vector<TVFontTarget> editTargetFontProperties() const;
    bool enableTextProperty() const { return !editTargetTextProperties().empty(); }
    bool enableFontProperty() const { return !editTargetFontProperties().empty(); }
    ObjectList editTargetObjectsForTextColor() const;
    static bool isTextColorEditable(const NCWObject& object);

    std::optional<QString> lastUsedFontName;

    // The controls, for the layout and for tests.
    TVFontNamePopUp* fontNamePopup = nullptr;
    QComboBox* fontStylePopup = nullptr;
    QComboBox* fontSizeCombo = nullptr;
    TVStepper* fontSizeStepper = nullptr;
    QButtonGroup* fontStyleSegment = nullptr;
    QLabel* underlineField = nullptr;
    QComboBox* underlinePopup = nullptr;
    QLabel* strikeoutField = nullptr;
    QComboBox* strikeoutPopup = nullptr;
    QFrame* horizontalLineUnderObjectColor = nullptr;
    QLabel* alignmentField = nullptr;
    QButtonGroup* alignmentHorizontalSegment = nullptr;
    QButtonGroup* alignmentVerticalSegment = nullptr;
    QLabel* wrightingField = nullptr;
    QButtonGroup* wrightingSegment = nullptr;
    QLabel* spacingField = nullptr;
    QLabel* characterSpacingField = nullptr;
    QLineEdit* characterSpacingText = nullptr;
    TVStepper* characterSpacingStepper = nullptr;
    QLabel* lineSpacingField = nullptr;
    QLineEdit* lineSpacingText = nullptr;
    TVStepper* lineSpacingStepper = nullptr;
    QLabel* controlField = nullptr;
    QCheckBox* adjustWidthCheck = nullptr;
    QCheckBox* adjustHeightCheck = nullptr;
    QCheckBox* textWrappingCheck = nullptr;
    QToolButton* textControlSettingPopupButton = nullptr;
    QMenu* decorateMenu = nullptr;
    QAction* noEffectMenu = nullptr;
    QAction* shadowLightMenu = nullptr;
    QAction* shadowMenu = nullptr;
    QAction* outlineMenu = nullptr;
    QAction* surroundMenu = nullptr;
    QAction* frameOutMenu = nullptr;
    QAction* invertTextColorMenu = nullptr;
    ColorSelectView* colorSelectView = nullptr;
    // The numbering section of the panel.
    NumberingPropertyViewController* numberingViewController = nullptr;
    // The fitting panel while it is open.
    QPointer<TVTextControlSettingViewController> textControlSettingViewController;

    void createFontName();
    void updateFontName(bool useSystemFont);

    // Showing the selection.
    void reflectFontStyle(const std::vector<TVFontTarget>& objects);
    void reflectSegment(const std::vector<TVFontTarget>& objects);
    void reflectSegmentDecorateMenuItem(const std::vector<TVFontTarget>& objects);
    void reflectUnderline(const std::vector<TVFontTarget>& objects);
    void reflectStrikeout(const std::vector<TVFontTarget>& objects);
    void reflectTextColor(const ObjectList& objects);
    void reflectOutlineColor(const ObjectList& objects);
    void reflectBackgroundColor(const ObjectList& objects);
    void reflectAlignmentHorizontal(const TextTargets& objects);
    void reflectAlignmentVertical(const TextTargets& objects);
    void reflectWrighting(const TextTargets& objects);
    void reflectCharacterSpacing(const TextTargets& objects);
    void reflectLineSpacing(const TextTargets& objects);
    void reflectControl(const TextTargets& objects);
    void reflectNumbering(const std::vector<NCWText*>& objects);
    void reflectNumberingDisclosure(const ObjectList& objects);
    void loadUnderline();
    void loadStrikeout();
    void loadFontSize();
    void changeTextWrappingEnabledState();
    void changeAllControllEnabledState();
    void controlChanged();

    // Edits.
    void fontNameChanged();
    void fontStyleChanged();
    void fontSegmentChanged(int segment);
    void fontEffectChanged(QAction* item);
    void fontSizeStepperChanged();
    void underlineChanged();
    void strikeoutChanged();
    void textColorChanged(const QColor& color);
    void outlineColorChanged(const QColor& color);
    void backgroundColorChanged(const QColor& color);
    void alignmentHorizontalChanged();
    void alignmentVerticalChanged();
    void wrightingChanged();
    void characterSpacingChanged();
    void lineSpacingChanged();
    void adjustWidthChanged();
    void adjustHeightChanged();
    void textWrappingChanged();
    void stepper(TVStepper* stepper, double startValue, double endValue) override;
    void controlTextDidEndEditing(QObject* control);
    void comboBoxSelectionDidChange(QComboBox* comboBox);
    void showTextControlSettingPanel();
    void numberingPropertyViewController(NumberingPropertyViewController& controller, bool enableNumbering) override;

    // Where the decoration menu opens, in the style segments' coordinates.
    QPoint decorateMenuPoint() const;
    // The sidebar's lists, read from the application's "Sidebar" property list.
    static QString sidebarPropertyListPath();
    static void setSidebarPropertyListPath(const QString& path);

protected:
    void viewDidLoad() override;

private:
    void fittingCheckClicked(QCheckBox* box, bool deriveWrap);
    void redrawLabel();
    void spacingStepped(TVStepper* stepper, QLineEdit* field, void (NCWTextProperty::*set)(int64_t));
};
