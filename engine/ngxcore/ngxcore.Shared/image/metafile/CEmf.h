#pragma once
// A player of enhanced metafiles: it walks the records in file order and
// turns those it knows into canvas calls, scaled into a destination
// rectangle. The world transform reaches the canvas only as scaling and
// translation of its viewport. Every record is read within its own length
// and the walk within the data given; a record of size 0 ends it.
#include <cstdint>
#include <memory>
#include <vector>

#include "base/CRect.h"
#include "canvas/NxCanvas.h"

namespace ngxcore {

// The head every enhanced-metafile record starts with: its type and its
// size in bytes (a multiple of 4, the head included), then its parameters.
struct tagENHMETARECORD {
    uint32_t iType;
    uint32_t nSize;
    uint32_t dParm[1];
};

struct tagXFORM {
    float eM11, eM12, eM21, eM22, eDx, eDy;
};

// out = a followed by b.
int CombineTransform(tagXFORM* out, const tagXFORM* a, const tagXFORM* b);
// The window-to-viewport mapping as a transform.
int GetTransform(tagXFORM* out, tagPOINTF windowOrg, tagSIZE windowExt, tagPOINTF viewportOrg,
                 tagSIZE viewportExt);

class CEmf {
public:
    // Indices beyond this are not taken from a metafile.
    static constexpr uint32_t kMaxObjects = 1u << 16;

    CEmf() = default;
    CEmf(const unsigned char* data, int size);
    ~CEmf();
    CEmf(const CEmf&) = delete;
    CEmf& operator=(const CEmf&) = delete;

    void ClearObject();
    // Ends a slot's object: at once, or after playback when it is selected.
    void Retire(std::unique_ptr<NxGdiObject> object);
    static bool IsEmfFile(const unsigned char* data);
    static bool IsEmfFile(const unsigned char* data, size_t size);
    // The header's rclFrame in 0.01 mm; empty for a block too short.
    static CRect GetRectFromEMF(const unsigned char* data);
    static CRect GetRectFromEMF(const unsigned char* data, size_t size);

    // False when there is no usable metafile to play.
    bool PlayEnhMetaFile(NxCanvas* canvas, tagRECT rect);
    // One record of recordSize bytes (at least 8, and inside the data).
    void DrawRecord(NxCanvas* canvas, const unsigned char* record, uint32_t recordSize, int saveLevel);
    // A record the caller holds whole: as long as its own nSize says.
    void DrawRecord(NxCanvas* canvas, const tagENHMETARECORD* record, int saveLevel);

private:
    void Store(uint32_t index, std::unique_ptr<NxGdiObject> object);
    void CaptureBase(NxCanvas* canvas);
    void ApplyWorld(NxCanvas* canvas, bool originToo);

    int size_ = 0;
    const unsigned char* data_ = nullptr;
    std::vector<std::unique_ptr<NxGdiObject>> objects_;
    // Every pattern bitmap stays alive until ClearObject, since the brushes
    // refer to them without a copy.
    std::vector<std::unique_ptr<NxBitmap>> patterns_;
    // Objects deleted by the metafile while the canvas still had them
    // selected: they stay alive until the playback has deselected them.
    std::vector<std::unique_ptr<NxGdiObject>> retired_;
    tagPOINTF baseOrigin_{0, 0};
    tagSIZE baseExtent_{0, 0};
    tagXFORM world_{1, 0, 0, 1, 0, 0};
    int depth_ = 0;  // states saved by the metafile and not yet restored
};

}  // namespace ngxcore
