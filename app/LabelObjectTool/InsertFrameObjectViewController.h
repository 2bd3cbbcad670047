#pragma once
// The popover that offers the built-in frames, one category at a time; a pick
// goes to the delegate, which puts the frame on the label.
#include "FrameCollectionViewItem.h"
#include "InsertGalleryViewController.h"
#include "ObjectContentsData.h"

#include <vector>

class InsertFrameObjectViewController;

class InsertFrameObjectDelegate : public DelegateLifetime {
public:
    virtual ~InsertFrameObjectDelegate() = default;
    virtual void insertFrameObjectViewController(InsertFrameObjectViewController& controller,
                                                 NCWFrameCategory category, int64_t frameStyle) = 0;
};

class InsertFrameObjectViewController : public InsertGalleryViewController {
    Q_OBJECT
public:
    explicit InsertFrameObjectViewController(NGXDocument* document, QWidget* parent = nullptr);

    InsertFrameObjectDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(InsertFrameObjectDelegate* delegate) { delegate_ = delegate; }

    static inline const QSize imageSize{150, 60};
    static CollectionGridView::Metrics gridMetrics();
    // The popup's title keys, at the categories' positions.
    static const std::vector<const char*>& categoryTitleKeys();
    // A frame preview drawn on `background` by a temporary object of the
    // document; a null image without a document or when the engine draws none.
    static QImage framePreview(NGXDocument* document, NCWFrameCategory category, int64_t style, const QSize& size,
                               const QColor& background = Qt::white);

    NCWFrameCategory currentCategory() const { return currentCategory_; }
    void changeCategory();

protected:
    void didSelectItem(CollectionViewItem& item) override;

private:
    void configureItem(FrameCollectionViewItem& item, int index);

    WeakDelegate<InsertFrameObjectDelegate> delegate_;
    std::vector<std::vector<FrameData>> frameCategoryDataList_;
    NCWFrameCategory currentCategory_ = NCWFrameCategory::Basic;
};
