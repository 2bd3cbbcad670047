#pragma once
// The editing canvas: shows one label document, lets the engine draw it and
// draws the editor's overlays on top; holds the edit mode, the in-place text
// editing state and its caret timer, cursors over the selection handles, the
// database-field hover and polygon entry.
#include "Document/NGXDocumentDelegate.h"

#include "DGeometry.h"
#include "LabelRuler/GuideLine.h"
#include "NCWCanvas.h"
#include "NCWColor.h"

#include <QColor>
#include <QImage>
#include <QInputMethodEvent>
#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

class NCWObject;
class NCWTableCell;
class NCWText;
class NCWTextPropertyHolder;
class QMimeData;
#include "Document/NGXDocument.h"
class NGXView;

// Clipboard formats by which spreadsheet programs mark what they copied: the
// first says a spreadsheet put its own description there, the second that the
// copy holds tables (LibreOffice Calc's and Gnumeric's formats).
inline constexpr const char* HasiWorkPasteboardDataType =
    "application/x-openoffice-embed-source-xml;windows_formatname=\"Star Embed Source (XML)\"";
inline constexpr const char* HasTablesPasteboardDataType = "application/x-gnumeric";

inline constexpr std::chrono::milliseconds textCaretBlinkInterval{400};
// The rubber band's colour: a middle grey.
inline const NCWColor RubberBandColor = NCWColor::manual(2.0 / 3, 2.0 / 3, 2.0 / 3);
inline constexpr double polygonInsertDistance = 10.0;
inline constexpr const char* TVPasteboardImageObjectName = "pasted-image.tiff";
// The clipboard format of copied label objects: their export text as UTF-8.
inline constexpr const char* TVPasteboardTypeNCWObject = "PasteboardTypeNCWObject";

// Colours and widths (points) of the overlays.
inline QColor selectedObjectFrameColor() { return QColor(64, 112, 245); }
inline QColor selectedTableCellColor() { return QColor(64, 112, 245); }
inline QColor highLightLineColor() { return QColor(64, 112, 245); }
inline QColor textCaretColor() { return QColor(Qt::darkGray); }
inline QColor polygonStrokeColor() { return QColor(Qt::lightGray); }
inline QColor polygonFillColor() { return QColor(Qt::darkGray); }
inline constexpr double textCaretWidth = 2.0;
inline constexpr double selectedObjectFrameWidth = 1.0;
inline constexpr double selectedTableCellWidth = 1.0;
inline constexpr double highLightLineWidth = 2.0;
inline constexpr double polygonStrokeWidth = 1.0;
inline constexpr double polygonFillSize = 3.0;
inline constexpr double cellRectHighlightMergin = 3.0;
inline constexpr double cellRectHighlightOffSet = 15.0;

class NGXViewDelegate {
public:
    virtual ~NGXViewDelegate() = default;
    virtual void ngxView(NGXView& view, const QString& didDropTableDataPath) = 0;
};

// A segment, with the test by which two outline edges cancel.
class Line {
public:
    Line(QPointF from, QPointF to) : from(from), to(to) {}
    QPointF from, to;
    QPointF vector() const { return to - from; }
    double length() const;
    // The end points lie together in either pairing: the smaller sum of the
    // two pairs' distances is below the threshold.
    static bool adjacent(const Line& a, const Line& b, double threshold);
};

class NGXView : public QWidget, public NGXDocumentDelegate {
    Q_OBJECT
public:
    struct None {};
    struct SelectObjects {};
    struct SelectTableCells {};
    struct DragSelectRect {
        DRect dragRect;
    };
    struct ResizeObject {
        std::shared_ptr<NCWObject> object;
        int64_t handle = 0;
        DPoint dragPoint;
    };
    struct MovedObject {
        std::shared_ptr<NCWObject> object;
        DPoint defaultPoint;
    };
    struct MoveObjects {
        std::vector<MovedObject> objectList;
        DPoint startPoint;
    };
    struct EditText {
        std::shared_ptr<NCWText> textObject;
        std::optional<int64_t> dragStartCaret;
        std::shared_ptr<NCWTextPropertyHolder> textPropertyHolder;
        std::optional<DPoint> dragPoint;
    };
    struct InsertPolygon {
        std::vector<DPoint> points;  // engine units
    };
    using EditMode = std::variant<None, SelectObjects, SelectTableCells, DragSelectRect, ResizeObject, MoveObjects,
                                  EditText, InsertPolygon>;

    explicit NGXView(QWidget* parent = nullptr);
    ~NGXView() override;

    NGXDocument* document() const { return document_; }
    // Registers the view as the document's observer and recomputes the view port.
    void setDocument(NGXDocument* document);
    NCWCanvas canvas;
    bool isMouseLeftButtonPressed = false;
    bool caretVisible = false;
    QTimer* drawCaretTimer() const { return drawCaretTimer_; }
    std::shared_ptr<NCWObject> highLightObject;
    NGXViewDelegate* delegate = nullptr;

    const EditMode& editMode() const { return editMode_; }
    // Every change runs the mode observer: leaving a text's editing ends it.
    void setEditMode(EditMode mode);
    bool isEditingText() const { return std::holds_alternative<EditText>(editMode_); }

    // Window (or another widget's) points and the canvas's top-down points.
    DPoint convertToNGX(QPointF point, const QWidget* from) const;
    DRect convertToNGX(const QRectF& rect, const QWidget* from) const;
    QPointF convertFromNGX(const DPoint& point, const QWidget* to) const;
    QRectF convertFromNGX(const DRect& rect, const QWidget* to) const;

    void updateViewPort();
    void mouseOverlayed(QPointF windowPoint);
    void startInsertPolygon();
    void stopInsertPolygon();

    // In-place text editing.
    void startTextEdit(const std::shared_ptr<NCWText>& text, int64_t caret, bool discardMarkedText = true);
    void stopTextEdit();

    // The cursor over a handle: the named resize images (hot spot 10, 10), or
    // the system's line cursors for a table's row and column lines.
    std::optional<QCursor> cursorAt(QPointF point);

    // Where the right-click menu comes from (the application's context menu).
    static std::function<QMenu*()> contextMenuProvider;

    // NGXDocumentDelegate
    void ngxDocumentDidChangeSelectedObjects(NGXDocument&, const ObjectList& selected, const ObjectList& added,
                                             const ObjectList& removed) override;
    void ngxDocumentDidChangeSelectedObjectsParameter(NGXDocument&, const ObjectList&) override { update(); }
    void ngxDocumentDidChangeSelectedTableCell(NGXDocument&, NCWTable&) override { updateInputMethod(); }
    void ngxDocumentWillEditWithinTextEditing(NGXDocument&) override;
    void ngxDocumentDidEditWithinTextEditing(NGXDocument&) override;
    void ngxDocumentDidRegisterUndoPoint(NGXDocument&) override;
    void ngxDocumentDidChangeHighlightField(NGXDocument&, const std::optional<std::string>& field,
                                            const std::optional<std::string>& oldField) override;

    // The label header's placement: beside a horizontal label, above a
    // vertical one, at half the size the title image reports.
    static QRectF labelHeaderRect(const QRectF& frame, QSizeF titleImageSize);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void textEditEndProcess(const std::shared_ptr<NCWText>& text, const NCWTextPropertyHolder& holder);
    void startBlinkCaret();
    void stopBlinkCaret();

    class PaintPass;
    void drawLabelHeaderImage(QPainter& painter);
    void drawLabelPlaceholder(QPainter& painter);
    void drawTextEditCaret(QPainter& painter, NCWText& text);
    void drawPolygonPreview(QPainter& painter, const std::vector<DPoint>& points);
    void drawDatabaseHighlight(QPainter& painter);
    void drawTableCells(QPainter& painter, const std::vector<std::shared_ptr<NCWTableCell>>& cells);
    void drawSelectedObjects(QPainter& painter, const ObjectList& objects);
    void drawHighLight(QPainter& painter, const DPoint& drawPosi, const DRect& drawRect, const QColor& strokeColor,
                       double lineWidth);
    QRectF toDevice(const DRect& logical);
    QPointF toDevice(const DPoint& logical);

    QPointer<NGXDocument> document_;
    EditMode editMode_;
    QTimer* drawCaretTimer_ = nullptr;

    // ---- mouse gestures, guides and keys
public:
    std::vector<GuideLine> visibleGuideLines;
    // The keyboard's state, joined with the current event's flags (synthetic
    // events carry their modifiers only in the event).
    bool isShiftPressed() const;
    bool isCommandPressed() const;
    void moveGuideLineProcess(const ObjectList& objects);
    void resizeGuideLineProcess(int64_t handle, const std::shared_ptr<NCWObject>& object, DPoint point);
    std::vector<GuideLine> searchPolyGuideLine(int64_t handle, const std::shared_ptr<NCWObject>& line, DPoint point);
    // Sends a main-window command (a selector such as "insertTextInCell:") up
    // the widget chain; false when nobody answers it.
    bool sendAction(const QString& selector);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // The canvas's keys win over menu shortcuts bound to the same keys.
    bool event(QEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

public:
    // The clipboard formats a drop may carry: file names, plain text, then
    // every picture format the platform reads.
    static QStringList supportDragFileTypes();
    // What a drop of this data does; true when it was used.
    bool performDrop(const QMimeData* data);
    // `fromFieldHeader`: dragged from the record grid's header, so the text
    // is a field name to link at `at` (a point of this view).
    bool performDrop(const QMimeData* data, bool fromFieldHeader, QPointF at);
    // Opens a dropped label file and shows it; false when it was open
    // already. Installed by the application; without it label files are
    // dropped as any other file.
    static std::function<bool(const QString& path)> openLabelFile;

public:
    // The command actions the keys reach (the sender is not used): Tab and
    // Shift+Tab, Return, Backspace and Delete, Escape.
    void insertTab(QObject* sender = nullptr);
    void insertBacktab(QObject* sender = nullptr);
    void insertNewline(QObject* sender = nullptr);
    void deleteBackward(QObject* sender = nullptr);
    void deleteForward(QObject* sender = nullptr);
    void cancelOperation(QObject* sender = nullptr);
    // The move actions the arrow keys reach (the sender is not used): they
    // nudge the selected objects, move or extend the cell selection, or move
    // the caret or extend the text selection ("AndModifySelection").
    void moveLeft(QObject* sender = nullptr);
    void moveLeftAndModifySelection(QObject* sender = nullptr);
    void moveRight(QObject* sender = nullptr);
    void moveRightAndModifySelection(QObject* sender = nullptr);
    void moveUp(QObject* sender = nullptr);
    void moveUpAndModifySelection(QObject* sender = nullptr);
    void moveDown(QObject* sender = nullptr);
    void moveDownAndModifySelection(QObject* sender = nullptr);
    void moveToLeftEndOfLine(QObject* sender = nullptr);
    void moveToLeftEndOfLineAndModifySelection(QObject* sender = nullptr);
    void moveToRightEndOfLine(QObject* sender = nullptr);
    void moveToRightEndOfLineAndModifySelection(QObject* sender = nullptr);
    void moveToBeginningOfDocument(QObject* sender = nullptr);
    void moveToBeginningOfDocumentAndModifySelection(QObject* sender = nullptr);
    void moveToEndOfDocument(QObject* sender = nullptr);
    void moveToEndOfDocumentAndModifySelection(QObject* sender = nullptr);
    // Forwarders to the four above them: back and forward one step, the
    // start and the end of the line. No key is bound to them here: Ctrl+B,
    // Ctrl+F, Ctrl+A and Ctrl+E are the menus' shortcuts on this platform.
    void moveBackward(QObject* sender = nullptr);
    void moveForward(QObject* sender = nullptr);
    void moveToBeginningOfParagraph(QObject* sender = nullptr);
    void moveToEndOfParagraph(QObject* sender = nullptr);

public:
    // The text input client; ranges are (location, length) in UTF-16 units.
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    void insertText(const QString& string);
    void setMarkedText(const QString& string, std::optional<int64_t> cursorInMarked,
                       std::optional<std::pair<int64_t, int64_t>> replacement,
                       const QList<QInputMethodEvent::Attribute>& attributes);
    void unmarkText();
    bool hasMarkedText() const;
    // None outside text editing.
    std::optional<std::pair<int64_t, int64_t>> selectedRange() const;
    // The edited text's rectangle in the view; empty outside editing.
    QRectF firstRect() const;
    // The marked text's range while composing, else the selected range.
    std::optional<std::pair<int64_t, int64_t>> markedRange() const;
    // The UTF-16 index of the character at a point of the screen; 0 outside
    // editing.
    int64_t characterIndex(QPoint screen) const;
    bool drawsVerticallyForCharacter(int64_t) const;
    // The edited text, whole or a UTF-16 range of it; empty or none outside
    // editing.
    QString attributedString() const;
    std::optional<QString> attributedSubstring(int64_t location, int64_t length) const;
    std::shared_ptr<NCWText> editedText() const;

private:
    // The edited text and the plain text handed in, in text editing only.
    std::optional<std::pair<std::shared_ptr<NCWText>, std::string>> editTargetData(const QString& string) const;
    void mouseDown(QMouseEvent* event, int clickCount);
    void rightMouseDown(QMouseEvent* event, int clickCount);
    void mouseDragged(QMouseEvent* event);
    void mouseUp(QMouseEvent* event);
    void mouseDownProcessForObjectOfNone(const std::shared_ptr<NCWObject>& obj);
    void mouseDownProcessForRubberBandHandle(DPoint p);
    void mouseDownProcessForObjectOfEditText(DPoint p, const std::shared_ptr<NCWObject>& obj, bool modifier,
                                             int clickCount);
    void rightMouseDownProcessForObjectOfEditText(DPoint p, const std::shared_ptr<NCWObject>& obj);
    void mouseDownProcessForObjectOfSelectObject(DPoint p, const std::shared_ptr<NCWObject>& obj, bool modifier,
                                                 int clickCount, bool leftButton);
    void mouseDownProcessForObjectOfSelectTableCells(DPoint p, const std::shared_ptr<NCWObject>& obj, bool modifier,
                                                     bool isRightMouseDown, int clickCount);
    void mouseDownProcessForInsertPolygon(DPoint p, const std::vector<DPoint>& points, int clickCount);
    std::shared_ptr<NCWText> editTargetText(DPoint p, const std::shared_ptr<NCWObject>& obj);
    void selectWholeText(const std::shared_ptr<NCWText>& text);
    void autoscroll(QPointF point);
    void startTextEditIfTextObjectSelected(bool deleteContents, bool discardMarkedText = true);
    // The text that typing would start to edit: the one selected text, or
    // the text of the one selected cell.
    std::shared_ptr<NCWText> textEditCandidate() const;
    // Tells the input method that what it asks of the canvas may have
    // changed: whether it takes input at all, and where the caret is.
    void updateInputMethod();
    // Tab (shift false) and Shift+Tab: the next or previous object, table
    // cell, or a tab character in a text being edited.
    void insertTabProcess(bool shift);
    void deleteSelectedObjects();
    // Runs the block on the edited text and tells the document; false when
    // no text is being edited.
    bool editTextBlock(const std::function<void(NCWText&)>& block);
    void cursorKeyProcess(int mode, bool shift);
    void moveObjects(int mode, bool shift);
    void moveCellSelection(int mode, bool shift);
    void moveCaret(int mode, bool select);
    Qt::KeyboardModifiers eventModifiers_;
    // Where the left button went down: a gesture starts from there, not from
    // the first drag event, so a quick drag loses no distance.
    DPoint mouseDownPoint_;
    // Whether the edited text, grabbed by its move handle, was dragged since
    // the press: a click on the handle moves nothing and records no step.
    bool textMovedByHandle_ = false;
    // Where the objects a move or a resize drags stood when it began, on
    // screen: a gesture that leaves them there records no step.
    std::vector<DPoint> gestureStartPlaces_;
    bool suppressContextMenu_ = false;
    bool composing_ = false;
    // Where the marked text ends while composing: the caret may stand inside
    // it (the input method's cursor), and the next change must still reach it.
    std::optional<int64_t> markedTextEnd_;
    void reachOverMarkedText(NCWText& text);
};
