#pragma once
// The last values set through a document's paper. Nothing reads it back: the
// engine's values are the ones that count.
#include "NCWPaperOrientation.h"

#include <cstdint>
#include <memory>

struct NCWPaperMargin {
    int64_t left = 0;
    int64_t top = 0;
    int64_t right = 0;
    int64_t bottom = 0;
};

struct NCWPaperProperty {
    int64_t mediaId = 0;
    int64_t paperWidth = 0;
    int64_t paperLength = 0;
    bool autoLength = false;
    std::shared_ptr<NCWPaperMargin> margin = std::make_shared<NCWPaperMargin>();
    NCWPaperOrientation orientation = NCWPaperOrientation::Landscape;
};
