// The "image:image" element: the picture's settings in "image:imageStyle",
// and its bytes either as a file of the package or, when objects travel as
// XML text, as base64 of zlib data.
#include <zlib.h>

#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "document/Ngx.h"
#include "image/bitmap/CImportImage.h"
#include "package/NgxCtrl.h"
#include "package/PackageZip.h"
#include "picture/CBitmapObj.h"
#include "picture/PackageDataFile.h"

namespace ngxcore {

namespace {

constexpr uint32_t kTransferMode = 0x100;

void SetLength(CNgxCtrl& ctx, const char* name, int64_t v, xmlNodePtr node) {
    ctx.SetAttributeString(name, CNgxCtrl::PtdpiToPt(v), node);
}

int64_t GetLength(CNgxCtrl& ctx, const char* name, xmlNodePtr node, const char16_t* def) {
    return ctx.GetAttributeLength(name, node, def);
}

// Inflates a zlib stream, refusing one whose output would pass the package's
// limit on a member, so a bomb gives no image rather than a huge allocation.
bool Inflate(const std::string& in, std::vector<unsigned char>& out) {
    const uint64_t limit = PackageZipLimits{}.maxEntrySize;
    z_stream zs{};
    if (inflateInit(&zs) != Z_OK) return false;
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    zs.avail_in = static_cast<uInt>(in.size());
    unsigned char chunk[16384];
    int rc = Z_OK;
    do {
        zs.next_out = chunk;
        zs.avail_out = sizeof chunk;
        rc = inflate(&zs, Z_FINISH);
        const size_t got = sizeof chunk - zs.avail_out;
        if (out.size() + got > limit) {
            rc = Z_MEM_ERROR;
            break;
        }
        out.insert(out.end(), chunk, chunk + got);
    } while (rc == Z_BUF_ERROR && zs.avail_out == 0);
    inflateEnd(&zs);
    if (rc != Z_STREAM_END) out.clear();
    return rc == Z_STREAM_END;
}

}  // namespace

bool CBitmapObj::WriteImageFile(CNgxCtrl& ctx, xmlNodePtr style) {
    uint32_t length = 0;
    const unsigned char* bytes = GetStoredBytes(length);
    if (!bytes || length == 0) return true;
    if (ctx.m_nFlags & kTransferMode) {
        uLongf packed = compressBound(length);
        std::unique_ptr<Bytef[]> buffer(new (std::nothrow) Bytef[packed]);
        if (!buffer || compress(buffer.get(), &packed, bytes, length) != Z_OK) return false;
        return ctx.CreateNodeData64("image:fileData", buffer.get(), static_cast<int32_t>(packed), style) !=
               nullptr;
    }
    std::u16string ext;
    CImportImage::GetFileTypeFromData(bytes, length, &ext);
    const std::u16string name = WritePackageDataFile(ctx, bytes, length, ext);
    if (name.empty()) return false;
    ctx.SetAttributeString("fileName", name, style);
    return true;
}

void CBitmapObj::ReadImageFile(CNgxCtrl& ctx, xmlNodePtr style, ByteArray& bytes, uint32_t& size) {
    size = 0;
    if (ctx.m_nFlags & kTransferMode) {
        xmlNodePtr data = ctx.GetNode("image:fileData", style);
        std::string packed;
        if (!data || !ctx.GetNodeTypedValue64(data, packed)) return;
        std::vector<unsigned char> raw;
        if (!Inflate(packed, raw) || raw.empty() || raw.size() > UINT32_MAX) return;
        bytes.reset(new (std::nothrow) unsigned char[raw.size()]);
        if (!bytes) return;
        std::memcpy(bytes.get(), raw.data(), raw.size());
        size = static_cast<uint32_t>(raw.size());
        return;
    }
    bytes = ReadPackageDataFile(ctx, ctx.GetAttributeString("fileName", style), size);
}

void CBitmapObj::SerializeXML(CNgxCtrl& ctx, xmlNodePtr node, bool store) {
    if (!node) return;
    if (store) {
        CNxObj::SerializeXML(ctx, node, true);
        xmlNodePtr style = ctx.CreateNode("image:imageStyle", node);
        if (!style) return;
        CImageObj::SerializeXML(ctx, style, true);
        if (xmlNodePtr n = ctx.CreateNode("image:transparent", style)) {
            ctx.SetAttributeBOOL("flag", m_bTransparent, n);
            ctx.SetAttributeColor("color", m_transparentColor, n);
        }
        if (xmlNodePtr n = ctx.CreateNode("image:trimming", style)) {
            ctx.SetAttributeBOOL("flag", m_bTrimming, n);
            ctx.SetAttributeEnum("shape", m_trimmingShape, n, m_shapeTable);
            SetLength(ctx, "trimOrgX", m_rcTrimming.left, n);
            SetLength(ctx, "trimOrgY", m_rcTrimming.top, n);
            SetLength(ctx, "trimOrgWidth", m_rcTrimming.right - m_rcTrimming.left, n);
            SetLength(ctx, "trimOrgHeight", m_rcTrimming.bottom - m_rcTrimming.top, n);
        }
        if (xmlNodePtr n = ctx.CreateNode("image:orgPos", style)) {
            SetLength(ctx, "x", m_untrimmedPosition.left, n);
            SetLength(ctx, "y", m_untrimmedPosition.top, n);
            SetLength(ctx, "width", m_untrimmedPosition.right - m_untrimmedPosition.left, n);
            SetLength(ctx, "height", m_untrimmedPosition.bottom - m_untrimmedPosition.top, n);
        }
        if (xmlNodePtr n = ctx.CreateNode("image:effect", style)) {
            ctx.SetAttributeEnum("effect", m_effect - kEffectBase, n, m_effectTable);
            ctx.SetAttributeLong("brightness", m_nBrightness, n);
            ctx.SetAttributeLong("contrast", m_nContrast, n);
            ctx.SetAttributeLong("photoIndex", m_nPhotoEnhanceIndex, n);
        }
        if (xmlNodePtr n = ctx.CreateNode("image:mono", style)) {
            const tagIMGPANEL& p = m_imgPanel;
            ctx.SetAttributeEnum("operationKind", p.operationKind, n, m_operationTable);
            ctx.SetAttributeLong("reverse", p.reverse, n);
            ctx.SetAttributeEnum("ditherKind", p.ditherKind, n, m_ditherTable);
            ctx.SetAttributeLong("threshold", p.threshold, n);
            ctx.SetAttributeLong("gamma", p.gamma, n);
            ctx.SetAttributeLong("ditherEdge", p.ditherEdge, n);
            ctx.SetAttributeLong("rgbconvProportionRed", p.rgbconvProportionRed, n);
            ctx.SetAttributeLong("rgbconvProportionGreen", p.rgbconvProportionGreen, n);
            ctx.SetAttributeLong("rgbconvProportionBlue", p.rgbconvProportionBlue, n);
            ctx.SetAttributeLong("rgbconvProportionReversed", p.rgbconvProportionReversed, n);
        }
        ctx.SetAttributeBOOL("firstMerge", m_firstMerge, style);
        // A picture whose bytes could not be stored must not pass for saved.
        if (!WriteImageFile(ctx, style)) ctx.RecordWriteFailure();
        return;
    }

    const double version = ctx.GetNgxVersion();
    CNxObj::SerializeXML(ctx, node, false);
    // The whole image lies where the picture does unless the element says
    // otherwise. Left empty, as a label from elsewhere without "image:orgPos"
    // left it, the picture's first turn or placement in a text's line took
    // its frame from that empty rectangle: it shrank to a point, and the
    // next open laid out the text around nothing.
    m_untrimmedPosition = m_rect;
    xmlNodePtr style = ctx.GetNode("image:imageStyle", node);
    if (!style) return;
    CImageObj::SerializeXML(ctx, style, false);
    if (xmlNodePtr n = ctx.GetNode("image:transparent", style)) {
        m_bTransparent = ctx.GetAttributeBOOL("flag", n, false);
        m_transparentColor = ctx.GetAttributeColor("color", n, 0xFFFFFF);
    }
    if (xmlNodePtr n = ctx.GetNode("image:trimming", style)) {
        m_bTrimming = ctx.GetAttributeBOOL("flag", n, false);
        m_trimmingShape = ctx.GetAttributeEnum("shape", n, m_shapeTable, 0);
        m_rcTrimming.left = GetLength(ctx, "trimOrgX", n, u"0pt");
        m_rcTrimming.top = GetLength(ctx, "trimOrgY", n, u"0pt");
        m_rcTrimming.right = m_rcTrimming.left + GetLength(ctx, "trimOrgWidth", n, u"0pt");
        m_rcTrimming.bottom = m_rcTrimming.top + GetLength(ctx, "trimOrgHeight", n, u"0pt");
    }
    xmlNodePtr orgPos = ctx.GetNode("image:orgPos", style);
    if (xmlNodePtr n = orgPos) {
        m_untrimmedPosition.left = GetLength(ctx, "x", n, u"10pt");
        m_untrimmedPosition.top = GetLength(ctx, "y", n, u"10pt");
        m_untrimmedPosition.right = m_untrimmedPosition.left + GetLength(ctx, "width", n, u"100pt");
        m_untrimmedPosition.bottom = m_untrimmedPosition.top + GetLength(ctx, "height", n, u"100pt");
    }
    if (xmlNodePtr n = ctx.GetNode("image:effect", style)) {
        m_effect = kEffectBase + ctx.GetAttributeEnum("effect", n, m_effectTable, 0);
        m_nBrightness = static_cast<int32_t>(ctx.GetAttributeLong("brightness", n, 50));
        m_nContrast = static_cast<int32_t>(ctx.GetAttributeLong("contrast", n, 50));
        m_nPhotoEnhanceIndex = static_cast<int32_t>(ctx.GetAttributeLong("photoIndex", n, 4));
    }
    if (xmlNodePtr n = ctx.GetNode("image:mono", style)) {
        tagIMGPANEL read{};
        read.operationKind = ctx.GetAttributeEnum("operationKind", n, m_operationTable, 0);
        read.reverse = static_cast<int32_t>(ctx.GetAttributeLong("reverse", n, 0));
        read.ditherKind = ctx.GetAttributeEnum("ditherKind", n, m_ditherTable, 1);
        read.threshold = static_cast<uint16_t>(ctx.GetAttributeLong("threshold", n, 128));
        read.gamma = static_cast<int32_t>(ctx.GetAttributeLong("gamma", n, 100));
        read.ditherEdge = static_cast<int32_t>(ctx.GetAttributeLong("ditherEdge", n, 0));
        read.rgbconvProportionRed = static_cast<uint8_t>(ctx.GetAttributeLong("rgbconvProportionRed", n, 30));
        read.rgbconvProportionGreen =
            static_cast<uint8_t>(ctx.GetAttributeLong("rgbconvProportionGreen", n, 59));
        read.rgbconvProportionBlue =
            static_cast<uint8_t>(ctx.GetAttributeLong("rgbconvProportionBlue", n, 11));
        read.rgbconvProportionReversed =
            static_cast<uint8_t>(ctx.GetAttributeLong("rgbconvProportionReversed", n, 0));
        CMonoChrome::ValidateSetIMGPANEL(m_imgPanel, read, CMonoChrome::ValidateDefault);
    }
    m_firstMerge = ctx.GetAttributeBOOL("firstMerge", style, true);

    ByteArray bytes;
    uint32_t size = 0;
    ReadImageFile(ctx, style, bytes, size);
    const bool opening = !(ctx.m_nFlags & kTransferMode) && ctx.m_pNgx;
    if (!bytes || size == 0) {
        // A picture the label names but whose file the package lacks is gone
        // from it: the open says so, as it does for one that does not read.
        const std::u16string fileName = ctx.GetAttributeString("fileName", style);
        if (opening && !fileName.empty())
            ctx.m_pNgx->NoteUnshownPicture(m_originalName.empty() ? fileName : m_originalName);
        return;
    }
    // Documents before 1.1 stored BMP pictures already turned.
    const bool oldBmp = version < 1.1 && CImportImage::GetFileTypeFromData(bytes.get(), size) == 0;
    // A picture the decoder refuses keeps its bytes and is drawn as a
    // placeholder; the document names it to whoever opened the label.
    if (!SetImageBytes(bytes.get(), size, true, !oldBmp) && opening)
        ctx.m_pNgx->NoteUnshownPicture(m_originalName.empty() ? ctx.GetAttributeString("fileName", style)
                                                              : m_originalName);
    const int type = CImportImage::GetFileTypeFromData(bytes.get(), size);
    if (version < 1.1 && (type == 0 || type == 6 || type == 7)) m_nAngle = 0;
    // A trimmed picture shows its trimmed part where it lies: the whole
    // image is laid out around it, as a resize lays it out.
    if (!orgPos && m_bTrimming) Resize_m_position(m_rect, SelectObject);
}

}  // namespace ngxcore
