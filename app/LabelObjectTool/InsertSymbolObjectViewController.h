#pragma once
// The popover that offers the glyphs of the eleven symbol fonts; a pick goes
// to the delegate, which puts the symbol on the label.
#include "InsertGalleryViewController.h"
#include "ObjectContentsData.h"

#include <cstdint>
#include <string>
#include <vector>

class InsertSymbolObjectViewController;

class InsertSymbolObjectDelegate : public DelegateLifetime {
public:
    virtual ~InsertSymbolObjectDelegate() = default;
    virtual void insertSymbolObjectViewController(InsertSymbolObjectViewController& controller,
                                                  const std::string& symbolFontName, int64_t symbolIndex) = 0;
};

class SymbolCollectionViewItem : public CollectionViewItem {
    Q_OBJECT
public:
    using CollectionViewItem::CollectionViewItem;
    std::string symbolFontName;
    int64_t symbolIndex = -1;
};

class InsertSymbolObjectViewController : public InsertGalleryViewController {
    Q_OBJECT
public:
    // The document lends the temporary objects that draw the glyphs; without
    // one the cells have no pictures but still insert.
    explicit InsertSymbolObjectViewController(NGXDocument* document, QWidget* parent = nullptr);

    InsertSymbolObjectDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(InsertSymbolObjectDelegate* delegate) { delegate_ = delegate; }

    static inline const QSize imageSize{90, 90};
    static CollectionGridView::Metrics gridMetrics();
    // The popup's title keys, at the fonts' positions.
    static const std::vector<const char*>& fontTitleKeys();
    // A glyph drawn on `background` by a temporary symbol object of the
    // document; a null image without a document or when the engine draws none.
    static QImage symbolPreview(NGXDocument* document, const SymbolData& entry, const QSize& size,
                                const QColor& background = Qt::white);

    symbolFontName currentSymbolFontName() const { return currentSymbolFontName_; }
    void changeSymbolCategory();

protected:
    void didSelectItem(CollectionViewItem& item) override;

private:
    const std::vector<SymbolData>* currentRow() const;
    void configureItem(SymbolCollectionViewItem& item, int index);

    WeakDelegate<InsertSymbolObjectDelegate> delegate_;
    std::vector<std::vector<SymbolData>> symbolDataList_;
    symbolFontName currentSymbolFontName_ = symbolFontName::NXDingbats1;
};
