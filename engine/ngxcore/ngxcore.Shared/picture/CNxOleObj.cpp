/*
 * Copies, saves and loads an object's size and a block of bytes that is never interpreted. Under
 * the transfer flag the bytes sit inside the XML tree; otherwise they go to a package file through
 * WritePackageDataFile and the XML keeps just the name. Cloning and loading set the length only
 * once the bytes are held, so a null m_pData goes with length 0.
 */
#include "picture/CNxOleObj.h"

#include <cstring>
#include <new>
#include <string>

#include "objects/NxObjRegistry.h"
#include "package/NgxCtrl.h"
#include "picture/PackageDataFile.h"

namespace ngxcore {

namespace {
constexpr uint32_t kTransferMode = 0x100;

NxObjKindRegistration<CNxOleObj> registration("CNxOleObj");
}  // namespace

INxObj* CNxOleObj::Clone() {
    auto* copy = new CNxOleObj();
    copy->Copy(this);
    copy->m_size = m_size;
    if (m_pData && m_nDataLength > 0) {
        copy->m_pData.reset(new (std::nothrow) unsigned char[m_nDataLength]);
        // Gives up the whole clone, so a caller gets null rather than an object that silently lost
        // its bytes.
        if (!copy->m_pData) {
            delete copy;
            return nullptr;
        }
        std::memcpy(copy->m_pData.get(), m_pData.get(), m_nDataLength);
        copy->m_nDataLength = m_nDataLength;
    }
    return copy;
}

void CNxOleObj::SerializeXML(CNgxCtrl& ctx, xmlNodePtr node, bool store) {
    if (!node) return;
    CNxObj::SerializeXML(ctx, node, store);
    if (store) {
        xmlNodePtr style = ctx.CreateNode("draw:oleStyle", node);
        if (!style) return;
        ctx.SetAttributeString("width", CNgxCtrl::PtdpiToPt(m_size.cx), style);
        ctx.SetAttributeString("height", CNgxCtrl::PtdpiToPt(m_size.cy), style);
        // An object without data still saves its size, but gets neither a data node nor a file
        // name.
        if (!m_pData || m_nDataLength == 0) return;
        if (ctx.m_nFlags & kTransferMode) {
            if (!ctx.CreateNodeData64("image:fileData", m_pData.get(), static_cast<int32_t>(m_nDataLength),
                                      style))
                ctx.RecordWriteFailure();
            return;
        }
        // A data file that cannot be written fails the save rather than
        // leaving a package without the object's data.
        const std::u16string name = WritePackageDataFile(ctx, m_pData.get(), m_nDataLength, u"");
        if (name.empty())
            ctx.RecordWriteFailure();
        else
            ctx.SetAttributeString("fileName", name, style);
        return;
    }

    xmlNodePtr style = ctx.GetNode("draw:oleStyle", node);
    if (!style) return;
    m_size.cx = ctx.GetAttributeLength("width", style, u"0pt");
    m_size.cy = ctx.GetAttributeLength("height", style, u"0pt");
    if (ctx.m_nFlags & kTransferMode) {
        xmlNodePtr data = ctx.GetNode("image:fileData", style);
        std::string bytes;
        // Returns before the reset below, so a missing or undecodable node leaves earlier bytes in
        // place, whereas a failed file read further down clears them.
        if (!data || !ctx.GetNodeTypedValue64(data, bytes)) return;
        m_pData.reset();
        m_nDataLength = 0;
        // m_nDataLength has 32 bits, so a longer block is dropped instead of being stored with a
        // truncated length.
        if (bytes.empty() || bytes.size() > UINT32_MAX) return;
        m_pData.reset(new (std::nothrow) unsigned char[bytes.size()]);
        if (!m_pData) return;
        std::memcpy(m_pData.get(), bytes.data(), bytes.size());
        m_nDataLength = static_cast<uint32_t>(bytes.size());
        return;
    }
    // A missing or unsafe name means no data.
    uint32_t size = 0;
    ByteArray bytes = ReadPackageDataFile(ctx, ctx.GetAttributeString("fileName", style), size);
    m_pData = std::move(bytes);
    m_nDataLength = m_pData ? size : 0;
}

}  // namespace ngxcore
