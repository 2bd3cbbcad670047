#pragma once
// The cell of every frame grid, the gallery's and the frame panel's.
#include "CollectionGridView.h"
#include "Object/NCWShapeEnums.h"

#include <cstdint>

class FrameCollectionViewItem : public CollectionViewItem {
    Q_OBJECT
public:
    using CollectionViewItem::CollectionViewItem;
    int64_t frameStyle = 0;
    NCWFrameCategory frameCategory = NCWFrameCategory::Basic;
};
