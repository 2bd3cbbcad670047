#pragma once
// A player of placeable classic metafiles: the 22-byte placeable header, the
// metafile header and its records, each known record turned into the canvas
// call that does the same. Objects follow the format's rule of implicit
// indices: a new object takes the first free slot. Every record is read
// within its own length and the walk within the data given; a record of
// size 0 ends it.
#include <cstdint>
#include <memory>
#include <vector>

#include "base/CRect.h"
#include "base/CSize.h"
#include "canvas/NxCanvas.h"

namespace ngxcore {

// The head every classic metafile record starts with: its size in 16-bit
// words (the head included) and its function number, then the parameters.
struct tagMETARECORD {
    uint32_t rdSize;
    uint16_t rdFunction;
    uint16_t rdParm[1];
};

class CWmf {
public:
    static constexpr size_t kMaxObjects = 0xFFFF;

    CWmf() = default;
    CWmf(const unsigned char* data, unsigned size);
    ~CWmf();
    CWmf(const CWmf&) = delete;
    CWmf& operator=(const CWmf&) = delete;

    void ClearObject();
    // Ends a slot's object: at once, or after playback when it is selected.
    void Retire(std::unique_ptr<NxGdiObject> object);
    // The placeable key 0x9AC6CDD7 at the start.
    static bool IsWmfFile(const unsigned char* data);
    static bool IsWmfFile(const unsigned char* data, size_t size);
    static CRect GetRectFromWMF(const unsigned char* data);
    // The 22-byte placeable header of a picture of that size, 1000 units an inch.
    static std::vector<unsigned char> MakeMETAFILEHEADER(CSize size);

    bool PlayMetaFile(NxCanvas* canvas, tagRECT rect);
    // One record of recordBytes bytes (at least 6, and inside the data).
    void DrawRecord(NxCanvas* canvas, const unsigned char* record, size_t recordBytes, int saveLevel);
    // A record the caller holds whole: as long as its own rdSize says.
    void DrawRecord(NxCanvas* canvas, const tagMETARECORD* record, int saveLevel);

    // The slot a new object takes; the character set last selected.
    size_t NextSlot() const;
    int CharSet() const { return int(charSet_); }

private:
    void Insert(std::unique_ptr<NxGdiObject> object);

    unsigned size_ = 0;
    const unsigned char* data_ = nullptr;
    std::vector<std::unique_ptr<NxGdiObject>> objects_;
    std::vector<std::unique_ptr<NxBitmap>> patterns_;
    // Objects deleted by the metafile while the canvas still had them
    // selected: they stay alive until the playback has deselected them.
    std::vector<std::unique_ptr<NxGdiObject>> retired_;
    int64_t charSet_ = 0;
    int depth_ = 0;  // states saved by the metafile and not yet restored
};

}  // namespace ngxcore
