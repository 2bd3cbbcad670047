#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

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

// The compressed data of an image: skipped without decoding it.
bool SkipImageData(GifFileType* gif) {
    int codeSize = 0;
    GifByteType* block = nullptr;
    if (DGifGetCode(gif, &codeSize, &block) != GIF_OK) return false;
    while (block)
        if (DGifGetCodeNext(gif, &block) != GIF_OK) return false;
    return true;
}

// Each LZW code is at least three bits and stands for at most 4096 pixels: a
// frame claiming more pixels than the bytes left could hold is not believed.
constexpr uint64_t kMaxLzwPixelsPerByte = 4096 * 8 / 3;

}  // namespace

// The first frame, as large as the frame itself (within the logical screen
// when the file gives one) rather than the whole screen, so that a tiny frame
// on a vast screen stays tiny; its transparent colour is clear. The file is
// read to its end so that a cut or damaged file fails.
bool DecodeGif(const unsigned char* data, size_t size, DecodedImage& out) {
    GifSource source{data, size, 0};
    int error = 0;
    std::unique_ptr<GifFileType, GifClose> gif(DGifOpen(&source, ReadGif, &error));
    if (!gif) return false;

    GraphicsControlBlock gcb{};
    gcb.TransparentColor = NO_TRANSPARENT_COLOR;
    bool decoded = false;
    for (;;) {
        GifRecordType type = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(gif.get(), &type) != GIF_OK) return false;
        if (type == TERMINATE_RECORD_TYPE) break;
        if (type == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType* ext = nullptr;
            if (DGifGetExtension(gif.get(), &code, &ext) != GIF_OK) return false;
            // Only the control block before the first frame belongs to it.
            if (!decoded && code == GRAPHICS_EXT_FUNC_CODE && ext &&
                DGifExtensionToGCB(ext[0], ext + 1, &gcb) != GIF_OK)
                return false;
            while (ext)
                if (DGifGetExtensionNext(gif.get(), &ext) != GIF_OK) return false;
            continue;
        }
        if (type != IMAGE_DESC_RECORD_TYPE) return false;
        if (DGifGetImageDesc(gif.get()) != GIF_OK) return false;
        if (decoded) {
            if (!SkipImageData(gif.get())) return false;
            continue;
        }

        const GifImageDesc& desc = gif->Image;
        const ColorMapObject* map = desc.ColorMap ? desc.ColorMap : gif->SColorMap;
        if (!map || !map->Colors || map->ColorCount <= 0) return false;
        if (desc.Width <= 0 || desc.Height <= 0 || desc.Left < 0 || desc.Top < 0) return false;
        const uint64_t framePixels = uint64_t(desc.Width) * uint64_t(desc.Height);
        if (framePixels > uint64_t(source.size - source.pos) * kMaxLzwPixelsPerByte) return false;

        int64_t right = int64_t(desc.Left) + desc.Width, bottom = int64_t(desc.Top) + desc.Height;
        if (gif->SWidth > 0 && right > gif->SWidth) right = gif->SWidth;
        if (gif->SHeight > 0 && bottom > gif->SHeight) bottom = gif->SHeight;
        int64_t w = right - desc.Left, h = bottom - desc.Top;
        if (w > kMaxImageSide) w = kMaxImageSide;
        if (h > kMaxImageSide) h = kMaxImageSide;
        const bool alpha = gcb.TransparentColor != NO_TRANSPARENT_COLOR;
        RowReducer reducer;
        if (!reducer.Begin(int(w), int(h), alpha ? DecodedFormat::Rgba32 : DecodedFormat::Rgb24, out)) return false;

        std::vector<GifByteType> line(size_t(desc.Width));
        // A reduced interlaced frame is gathered as colour indices first, so
        // that its rows reach the reducer in order.
        std::vector<GifByteType> indices;
        if (reducer.Reduced() && desc.Interlace) indices.resize(size_t(w) * size_t(h));
        const int px = alpha ? 4 : 3;
        auto paint = [&](const GifByteType* index, unsigned char* d) {
            for (int x = 0; x < w; ++x, d += px) {
                const int i = index[size_t(x)];
                if (i == gcb.TransparentColor) continue;
                if (i >= map->ColorCount) return false;
                d[0] = map->Colors[i].Red;
                d[1] = map->Colors[i].Green;
                d[2] = map->Colors[i].Blue;
                if (alpha) d[3] = 255;
            }
            return true;
        };
        unsigned char table[256][4] = {};
        for (int i = 0; i < map->ColorCount && i < 256; ++i) {
            table[i][0] = map->Colors[i].Red;
            table[i][1] = map->Colors[i].Green;
            table[i][2] = map->Colors[i].Blue;
            table[i][3] = i == gcb.TransparentColor ? 0 : 255;
        }
        auto emit = [&](int y, const GifByteType* index) {
            if (unsigned char* d = reducer.Direct(y)) return paint(index, d);
            GifByteType top = 0;
            for (int x = 0; x < w; ++x) top = std::max(top, index[size_t(x)]);
            if (top >= map->ColorCount && top != gcb.TransparentColor) return false;
            for (int x = 0; x < w && top >= map->ColorCount; ++x)
                if (index[size_t(x)] >= map->ColorCount && index[size_t(x)] != gcb.TransparentColor) return false;
            reducer.PutIndexed(y, index, table);
            return true;
        };
        // Interlaced rows arrive in four passes: every eighth row from 0,
        // every eighth from 4, every fourth from 2, every second from 1.
        static const int kStart[4] = {0, 4, 2, 1}, kStep[4] = {8, 8, 4, 2};
        const int passes = desc.Interlace ? 4 : 1;
        for (int pass = 0; pass < passes; ++pass) {
            const int step = desc.Interlace ? kStep[pass] : 1;
            for (int y = desc.Interlace ? kStart[pass] : 0; y < desc.Height; y += step) {
                if (DGifGetLine(gif.get(), line.data(), desc.Width) != GIF_OK) return false;
                if (y >= h) continue;
                if (!indices.empty())
                    std::memcpy(indices.data() + size_t(y) * size_t(w), line.data(), size_t(w));
                else if (!emit(y, line.data()))
                    return false;
            }
        }
        for (int y = 0; !indices.empty() && y < h; ++y)
            if (!emit(y, indices.data() + size_t(y) * size_t(w))) return false;
        reducer.Finish();
        decoded = true;
    }
    return decoded;
}

}  // namespace ngxcore
