#pragma once
// The popover that offers the engine's clip-art pictures, one category at a
// time; a pick goes to the delegate, which puts the picture on the label.
#include "InsertGalleryViewController.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class NCWClipart;
class InsertClipArtObjectViewController;

class InsertClipArtObjectDelegate : public DelegateLifetime {
public:
    virtual ~InsertClipArtObjectDelegate() = default;
    virtual void insertClipArtObjectViewController(InsertClipArtObjectViewController& controller,
                                                   const std::string& category, int64_t clipartIndex) = 0;
};

class ClipArtCollectionViewItem : public CollectionViewItem {
    Q_OBJECT
public:
    using CollectionViewItem::CollectionViewItem;
    std::string category;
    int64_t index = -1;
};

class InsertClipArtObjectViewController : public InsertGalleryViewController {
    Q_OBJECT
public:
    // The document lends the temporary object that draws the thumbnails;
    // without one the gallery is empty.
    explicit InsertClipArtObjectViewController(NGXDocument* document, QWidget* parent = nullptr);
    ~InsertClipArtObjectViewController() override;

    InsertClipArtObjectDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(InsertClipArtObjectDelegate* delegate) { delegate_ = delegate; }

    static inline const QSize imageSize{130, 130};
    static CollectionGridView::Metrics gridMetrics();

    // The picture drawn on `background` by `object`, which is set to it first:
    // category before index, since a new category starts at its first picture.
    static QImage clipArtPreview(NCWClipart& object, const std::string& category, int64_t index, const QSize& size,
                                 const QColor& background = Qt::white);

    std::vector<std::string> categoryList() const;
    // The list's entry at the pop-up's chosen item; without one (no list, or
    // nothing chosen) the built-in first category, "Animals".
    std::string currentCategory() const;

    void changeCategory();

protected:
    void didSelectItem(CollectionViewItem& item) override;

private:
    int numberOfItems();
    void configureItem(ClipArtCollectionViewItem& item, int index);

    WeakDelegate<InsertClipArtObjectDelegate> delegate_;
    std::shared_ptr<NCWClipart> clipArtObject_;
};
