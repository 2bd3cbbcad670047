#include <gif_lib.h>

#include <cstring>
#include <memory>

#include "image/ImageCodecs.h"

namespace ngxcore {

namespace {

struct GifSource {
    const unsigned char* data;
    size_t size;
    size_t pos;
};

int ReadGif(GifFileType* gif, GifByteType* buf, int n) {
    auto* s = static_cast<GifSource*>(gif->UserData);
    if (n <= 0) return 0;
    const size_t left = s->size - s->pos;
    const size_t take = size_t(n) < left ? size_t(n) : left;
    std::memcpy(buf, s->data + s->pos, take);
    s->pos += take;
    return int(take);
}

struct GifClose {
    void operator()(GifFileType* g) const {
        int error = 0;
        DGifCloseFile(g, &error);
    }
};

}  // namespace

// The first frame on the logical screen; what the frame leaves uncovered,
// and its transparent colour, are clear.
bool DecodeGif(const unsigned char* data, size_t size, DecodedImage& out) {
    GifSource source{data, size, 0};
    int error = 0;
    std::unique_ptr<GifFileType, GifClose> gif(DGifOpen(&source, ReadGif, &error));
    if (!gif) return false;
    if (DGifSlurp(gif.get()) != GIF_OK || gif->ImageCount < 1 || !gif->SavedImages) return false;

    const SavedImage& frame = gif->SavedImages[0];
    const GifImageDesc& desc = frame.ImageDesc;
    const ColorMapObject* map = desc.ColorMap ? desc.ColorMap : gif->SColorMap;
    if (!map || !map->Colors || map->ColorCount <= 0 || !frame.RasterBits) return false;
    if (desc.Width <= 0 || desc.Height <= 0 || desc.Left < 0 || desc.Top < 0) return false;

    const int screenW = gif->SWidth > 0 ? gif->SWidth : desc.Left + desc.Width;
    const int screenH = gif->SHeight > 0 ? gif->SHeight : desc.Top + desc.Height;
    GraphicsControlBlock gcb{};
    gcb.TransparentColor = NO_TRANSPARENT_COLOR;
    DGifSavedExtensionToGCB(gif.get(), 0, &gcb);
    const bool covers = desc.Left == 0 && desc.Top == 0 && desc.Width >= screenW && desc.Height >= screenH;
    const bool alpha = gcb.TransparentColor != NO_TRANSPARENT_COLOR || !covers;
    if (!out.Allocate(screenW, screenH, alpha ? DecodedFormat::Rgba32 : DecodedFormat::Rgb24)) return false;

    const int px = alpha ? 4 : 3;
    for (int y = 0; y < desc.Height && desc.Top + y < screenH; ++y) {
        const GifByteType* s = frame.RasterBits + size_t(y) * size_t(desc.Width);
        unsigned char* d = out.Row(desc.Top + y);
        for (int x = 0; x < desc.Width && desc.Left + x < screenW; ++x) {
            const int index = s[x];
            if (index == gcb.TransparentColor) continue;
            if (index >= map->ColorCount) return false;
            unsigned char* p = d + size_t(desc.Left + x) * px;
            p[0] = map->Colors[index].Red;
            p[1] = map->Colors[index].Green;
            p[2] = map->Colors[index].Blue;
            if (alpha) p[3] = 255;
        }
    }
    return true;
}

}  // namespace ngxcore
