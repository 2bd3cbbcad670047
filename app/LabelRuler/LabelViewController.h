#pragma once
// The label area of a document window: the ruler host, its scroll view and
// the editing canvas inside it, sized so the label, every object and a margin
// can be scrolled into view at the current zoom.
#include "Document/NGXDocumentDelegate.h"

#include <QPointer>
#include <QSizeF>
#include <QWidget>

class LabelView;
#include "Document/NGXDocument.h"
class NGXView;
class TVScrollView;
class QVBoxLayout;

inline constexpr QSizeF scrollViewMargin{50, 50};

class LabelViewController : public QWidget, public NGXDocumentDelegate {
    Q_OBJECT
public:
    explicit LabelViewController(QWidget* parent = nullptr);
    ~LabelViewController() override;

    LabelView* labelView = nullptr;
    NGXView* ngxView = nullptr;
    TVScrollView* scrollView = nullptr;

    // The bound document; other values than a document leave the binding alone.
    NGXDocument* representedObject() const { return document_; }
    void setRepresentedObject(NGXDocument* document);

    void updateScrollViewSize();
    void updateScrollViewOffset();
    void updateUnitFieldStatus();
    // Redraws the rulers and the canvas. Both paint opaquely, so a redraw of
    // an enclosing widget leaves their old pictures on the screen.
    void setNeedsDisplay();
    // The room the two ruler bands take (the constraints' constants).
    double scrollViewVerticalOffset() const { return verticalOffset_; }
    double scrollViewHorizontalOffset() const { return horizontalOffset_; }
    QSizeF ngxViewSize() const;

    void ngxDocumentDidChangeSelectedObjects(NGXDocument&, const ObjectList&, const ObjectList&,
                                             const ObjectList&) override;
    void ngxDocumentDidChangeSelectedObjectsParameter(NGXDocument&, const ObjectList&) override;

    // A larger or smaller label area resizes the canvas at once.
    void viewFrameDidChange();
    // Every change of the visible part redraws the rulers.
    void scrollDidChange();

protected:
    // The rulers' bands are set before the canvas is sized, since the visible
    // area it fills is the host less those bands.
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QPointer<NGXDocument> document_;
    QVBoxLayout* hostLayout_ = nullptr;
    double verticalOffset_ = 0, horizontalOffset_ = 0;
};
