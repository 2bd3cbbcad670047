#pragma once
// What the three insert galleries share: the caption and category popup over
// one grid, the popover they close after a pick, and their texts.
#include "CollectionGridView.h"
#include "WeakDelegate.h"

#include <QPointer>
#include <QWidget>

#include "Document/NGXDocument.h"

class QComboBox;
class QLabel;

class InsertGalleryViewController : public QWidget {
    Q_OBJECT
public:
    InsertGalleryViewController(NGXDocument* document, const CollectionGridView::Metrics& metrics, QWidget* parent);

    QLabel* categoryText = nullptr;
    QComboBox* categoryPopupBtn = nullptr;
    CollectionGridView* collectionView = nullptr;

    NGXDocument* document() const { return document_; }

    // Closes the popover that shows the gallery, or the gallery itself.
    void dismiss();

    static QString localizedString(const char* key);

signals:
    void dismissed();

protected:
    void showEvent(QShowEvent* event) override;
    // The grid's first pick; a subclass tells its delegate and then dismisses.
    virtual void didSelectItem(CollectionViewItem& item) = 0;

private:
    QPointer<NGXDocument> document_;
};
