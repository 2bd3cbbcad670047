/*
 * Reads a label XML file in two passes, so that its objects need not all be in memory at once.
 * ParseLabelWithoutObjects builds the tree with its object lists left empty, unless a document
 * type declaration is present; ObjectListStream parses the file again in chunks and hands out
 * finished object elements one by one through Next. Both put their own SAX callbacks before
 * libxml2's tree builder and ask a LabelListShape, kept in step by the start and end callbacks,
 * which events to pass on. Lists are numbered from 0 in document order.
 */
#include "package/ObjectListStream.h"

#include "package/NgxCtrl.h"

#include <libxml/SAX2.h>
#include <libxml/parserInternals.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace ngxcore {

namespace {

// A null text matches nothing, so an element without a namespace, whose uri is null, is never
// taken for a part of the label's frame.
bool Is(const xmlChar* text, const char* wanted) {
    return text && std::strcmp(reinterpret_cast<const char*>(text), wanted) == 0;
}

// The parser reaches the state of a reading through the context's _private.
template <typename State>
State* StateOf(void* ctx) {
    // The cast is unchecked: State must be the type that was stored in _private, FirstReading for
    // the First callbacks and ObjectListStream for the On callbacks.
    return static_cast<State*>(static_cast<xmlParserCtxtPtr>(ctx)->_private);
}

// What the first reading passes on to the tree builder: everything but the
// content of the object lists, until a document type declaration turns it
// into a plain parse.
struct FirstReading {
    // A copy of the handlers taken before they are replaced; the First callbacks forward to it,
    // since forwarding through the parser's own table would call them again.
    xmlSAXHandler tree;
    LabelListShape shape;
    std::vector<xmlNodePtr>* lists;
    bool whole = false;
    // Set when recording a list node threw. A C++ exception must not pass through libxml2's C
    // frames, so the callback notes it here and stops the parser.
    bool failed = false;
};

// The declaration comes before the root element, so the switch to a plain parse happens before
// anything has been left out. From then on the shape is no longer advanced and no list is
// recorded.
void FirstInternalSubset(void* ctx, const xmlChar* name, const xmlChar* externalId, const xmlChar* systemId) {
    FirstReading* r = StateOf<FirstReading>(ctx);
    r->whole = true;
    r->lists->clear();
    if (r->tree.internalSubset) r->tree.internalSubset(ctx, name, externalId, systemId);
}

void FirstStartElement(void* ctx, const xmlChar* local, const xmlChar* prefix, const xmlChar* uri,
                       int nbNamespaces, const xmlChar** namespaces, int nbAttributes, int nbDefaulted,
                       const xmlChar** attributes) {
    FirstReading* r = StateOf<FirstReading>(ctx);
    if (!r->whole && r->shape.StartElement(local, uri) == LabelListShape::Object) return;
    r->tree.startElementNs(ctx, local, prefix, uri, nbNamespaces, namespaces, nbAttributes, nbDefaulted,
                           attributes);
    // Inside a list each start counts as Object and has returned above, so AtList here means that
    // the element just opened is the list itself, and parser->node is its new node.
    if (r->whole || !r->shape.AtList()) return;
    xmlParserCtxtPtr parser = static_cast<xmlParserCtxtPtr>(ctx);
    try {
        if (parser->node) r->lists->push_back(parser->node);
    } catch (...) {
        r->failed = true;
        xmlStopParser(parser);
    }
}

// EndElement gives the same kind that the matching StartElement gave, so the tree builder gets an
// end exactly for those elements whose start it got.
void FirstEndElement(void* ctx, const xmlChar* local, const xmlChar* prefix, const xmlChar* uri) {
    FirstReading* r = StateOf<FirstReading>(ctx);
    if (!r->whole && r->shape.EndElement() == LabelListShape::Object) return;
    r->tree.endElementNs(ctx, local, prefix, uri);
}

// Content under Aside elements is kept, because this tree must hold the document apart from its
// objects. Text lying directly in a list is dropped along with them.
bool FirstKeepsContent(void* ctx) {
    FirstReading* r = StateOf<FirstReading>(ctx);
    if (r->whole) return true;
    const LabelListShape::Place place = r->shape.Content();
    return place != LabelListShape::Object && place != LabelListShape::ListText;
}

void FirstCharacters(void* ctx, const xmlChar* text, int length) {
    if (FirstKeepsContent(ctx)) StateOf<FirstReading>(ctx)->tree.characters(ctx, text, length);
}
void FirstIgnorable(void* ctx, const xmlChar* text, int length) {
    if (FirstKeepsContent(ctx)) StateOf<FirstReading>(ctx)->tree.ignorableWhitespace(ctx, text, length);
}
void FirstCData(void* ctx, const xmlChar* text, int length) {
    if (FirstKeepsContent(ctx)) StateOf<FirstReading>(ctx)->tree.cdataBlock(ctx, text, length);
}
void FirstComment(void* ctx, const xmlChar* text) {
    if (FirstKeepsContent(ctx)) StateOf<FirstReading>(ctx)->tree.comment(ctx, text);
}
void FirstInstruction(void* ctx, const xmlChar* target, const xmlChar* data) {
    if (FirstKeepsContent(ctx)) StateOf<FirstReading>(ctx)->tree.processingInstruction(ctx, target, data);
}
void FirstReference(void* ctx, const xmlChar* name) {
    if (FirstKeepsContent(ctx)) StateOf<FirstReading>(ctx)->tree.reference(ctx, name);
}

struct ParserDeleter {
    void operator()(xmlParserCtxtPtr p) const { xmlFreeParserCtxt(p); }
};

constexpr size_t kChunk = 64 * 1024;

}  // namespace

// --- LabelListShape ---------------------------------------------------------------

LabelListShape::Place LabelListShape::StartElement(const xmlChar* local, const xmlChar* uri) {
    // Once an element leaves the known path, all its descendants take its kind and only the depth
    // is counted. An "objects" element nested in an object raises m_below from 1 to 2 and opens no
    // new list.
    if (m_below > 0) {
        ++m_below;
        return m_belowKind;
    }
    const char* main = CNgxCtrl::kURIs[CNgxCtrl::NS_MAIN];
    switch (m_level) {
        case kNone:
            if (Is(local, "document") && Is(uri, main)) {
                m_level = kRoot;
                m_bodyTaken = false;
                return Spine;
            }
            break;
        case kRoot:
            // The document reads its first body only.
            if (!m_bodyTaken && Is(local, "body") && Is(uri, main)) {
                m_bodyTaken = true;
                m_level = kBody;
                return Spine;
            }
            break;
        case kBody:
            if (Is(local, "sheet") && Is(uri, CNgxCtrl::kURIs[CNgxCtrl::NS_STYLE])) {
                m_level = kSheet;
                // Reset for each sheet, while m_lists runs on: two sheets with one list each give
                // m_lists 2 and the list numbers 0 and 1. A sheet without a list uses up no
                // number.
                m_listTaken = false;
                return Spine;
            }
            break;
        case kSheet:
            // A page reads its first object list only.
            if (!m_listTaken && Is(local, "objects") && Is(uri, main)) {
                m_listTaken = true;
                m_level = kList;
                ++m_lists;
                return Spine;
            }
            break;
        default:
            // Any element directly in a list is an object, whatever its name or namespace.
            m_below = 1;
            m_belowKind = Object;
            return Object;
    }
    m_below = 1;
    m_belowKind = Aside;
    return Aside;
}

// Returns the kind of the element being closed, not of the place reached. The end of an object
// brings m_below from 1 to 0 and still answers Object; the next end then closes the list.
LabelListShape::Place LabelListShape::EndElement() {
    if (m_below > 0) {
        --m_below;
        return m_belowKind;
    }
    if (m_level == kNone) return Aside;
    // Relies on the level constants being consecutive in nesting order, so that closing a list
    // leads back to its sheet.
    --m_level;
    return Spine;
}

LabelListShape::Place LabelListShape::Content() const {
    if (m_below > 0) return m_belowKind;
    return m_level == kList ? ListText : Spine;
}

// --- the first reading ----------------------------------------------------------------

xmlDocPtr ParseLabelWithoutObjects(const std::string& path, int options, std::vector<xmlNodePtr>& lists) {
    // The nodes put in lists belong to the returned document and are valid only as long as it is.
    // On failure the result is null and lists is empty.
    lists.clear();
    std::unique_ptr<xmlParserCtxt, ParserDeleter> parser(xmlNewParserCtxt());
    if (!parser || !parser->sax) return nullptr;
    FirstReading reading{*parser->sax, {}, &lists};
    xmlSAXHandlerPtr sax = parser->sax;
    // The parser tells blanks apart only when the two callbacks differ.
    const bool blanksAsText = sax->ignorableWhitespace == sax->characters;
    sax->internalSubset = FirstInternalSubset;
    sax->startElementNs = FirstStartElement;
    sax->endElementNs = FirstEndElement;
    sax->characters = FirstCharacters;
    sax->ignorableWhitespace = blanksAsText ? FirstCharacters : FirstIgnorable;
    // A handler that is null stays null, so the First callbacks for these events can forward
    // without testing the saved copy.
    if (sax->cdataBlock) sax->cdataBlock = FirstCData;
    if (sax->comment) sax->comment = FirstComment;
    if (sax->processingInstruction) sax->processingInstruction = FirstInstruction;
    if (sax->reference) sax->reference = FirstReference;
    parser->_private = &reading;
    xmlDocPtr doc = xmlCtxtReadFile(parser.get(), path.c_str(), nullptr, options);
    // A stopped parse may still hand back a partly built tree, which must not pass for the whole
    // label.
    if (doc && reading.failed) {
        xmlFreeDoc(doc);
        doc = nullptr;
    }
    if (!doc) lists.clear();
    return doc;
}

// --- ObjectListStream --------------------------------------------------------------------

ObjectListStream::ObjectListStream(std::string path, int options)
    : m_path(std::move(path)), m_options(options) {}

ObjectListStream::~ObjectListStream() {
    Stop();
}

ObjectListStream* ObjectListStream::Of(void* ctx) {
    return StateOf<ObjectListStream>(ctx);
}

// On failure the file may already be open; Next calls Stop to clean up. m_failed is not reset
// here, so a restart does not hide an earlier error.
bool ObjectListStream::Start() {
    m_fd = open(m_path.c_str(), O_RDONLY | O_CLOEXEC);
    if (m_fd < 0) return false;
    m_chunk.resize(kChunk);
    // m_tree keeps the plain tree builder to forward to, while the changed copy goes to the
    // parser, which copies it in turn; the local may therefore go out of scope.
    xmlSAXVersion(&m_tree, 2);
    xmlSAXHandler sax = m_tree;
    const bool blanksAsText = sax.ignorableWhitespace == sax.characters;
    sax.startElementNs = OnStartElement;
    sax.endElementNs = OnEndElement;
    sax.characters = OnCharacters;
    // Kept equal as the first reading keeps them, so blanks are read alike.
    if (blanksAsText) sax.ignorableWhitespace = OnCharacters;
    sax.cdataBlock = OnCData;
    sax.comment = OnComment;
    sax.processingInstruction = OnInstruction;
    sax.reference = OnReference;
    m_parser = xmlCreatePushParserCtxt(&sax, nullptr, nullptr, 0, m_path.c_str());
    if (!m_parser) return false;
    xmlCtxtUseOptions(m_parser, m_options);
    // Must be set before the first chunk is parsed, since each callback finds its stream through
    // it. Creating the parser with no data runs none of them.
    m_parser->_private = this;
    m_shape = LabelListShape{};
    m_listsEnded = 0;
    m_building = nullptr;
    m_atEnd = false;
    m_rootEnded = false;
    return true;
}

// Release comes first: the element given out still hangs in the tree, and freeing the document
// before it would free it twice. Calling Stop again does nothing more, as each member is reset.
void ObjectListStream::Stop() {
    Release();
    // The elements not handed out still hang in the parser's tree.
    m_ready.clear();
    if (m_parser) {
        // xmlFreeParserCtxt does not free the document, so it is freed separately.
        if (m_parser->myDoc) xmlFreeDoc(m_parser->myDoc);
        m_parser->myDoc = nullptr;
        xmlFreeParserCtxt(m_parser);
        m_parser = nullptr;
    }
    if (m_fd >= 0) close(m_fd);
    m_fd = -1;
    m_chunk = {};
}

// Ends the life of the element last returned by Next; the caller must not keep pointers into it.
// It is unlinked before being freed so that its parent and siblings hold no dangling pointer.
void ObjectListStream::Release() {
    if (!m_given) return;
    xmlUnlinkNode(m_given);
    xmlFreeNode(m_given);
    m_given = nullptr;
}

// Parses one chunk, during which the callbacks may queue no element or many. False means that
// nothing more can be had, by end or by error.
bool ObjectListStream::Feed() {
    if (m_atEnd || m_failed || !m_parser) return false;
    ssize_t n;
    do {
        n = read(m_fd, m_chunk.data(), m_chunk.size());
    } while (n < 0 && errno == EINTR);
    if (n < 0) {
        m_failed = true;
        return false;
    }
    const int rc =
        n == 0 ? xmlParseChunk(m_parser, nullptr, 0, 1) : xmlParseChunk(m_parser, m_chunk.data(), int(n), 0);
    if (n == 0) m_atEnd = true;
    // Checked before rc, because stopping the parser makes it return an error code even for a good
    // file; here wellFormed alone decides.
    if (m_rootEnded) {
        // The parser was stopped at the root's end, which is no error of the file.
        m_atEnd = true;
        if (!m_parser->wellFormed) m_failed = true;
        return !m_failed;
    }
    if (rc != 0 || !m_parser->wellFormed) m_failed = true;
    return !m_failed;
}

// Null means either the end of the list or a failure, which m_failed tells apart. For a list of a
// and b, calls with 0 give a, b, null, and then a again from a fresh parse. Going back to a lower
// list also restarts the file, so reading in rising order is cheapest.
xmlNodePtr ObjectListStream::Next(size_t list) {
    Release();
    if (m_failed) return nullptr;
    // Lists are read in document order; one asked for again means a new reading.
    if (m_parser && (list < m_asked || (list == m_asked && m_askedEnded))) Stop();
    m_asked = list;
    m_askedEnded = false;
    if (!m_parser && !Start()) {
        m_failed = true;
        Stop();
        return nullptr;
    }
    xmlNodePtr next = Take(list);
    if (!next) m_askedEnded = true;
    return next;
}

xmlNodePtr ObjectListStream::Take(size_t list) {
    for (;;) {
        // Objects left over from earlier lists are freed here, which lets a caller leave a list
        // before its end.
        while (!m_ready.empty() && m_ready.front().first < list) {
            xmlUnlinkNode(m_ready.front().second);
            xmlFreeNode(m_ready.front().second);
            m_ready.pop_front();
        }
        if (!m_ready.empty()) {
            // The queue is in document order, so an element of a later list at the front proves
            // that this one is exhausted. It stays queued for the call that asks for it.
            if (m_ready.front().first != list) return nullptr;
            // The element is not unlinked yet: while it hangs in the tree, namespace prefixes
            // declared on its ancestors can still be looked up.
            m_given = m_ready.front().second;
            m_ready.pop_front();
            return m_given;
        }
        // With the queue empty and list 0 closed, m_listsEnded is 1, and 1 > 0 ends the reading
        // without parsing further. An empty list ends this way too.
        if (m_listsEnded > list) return nullptr;
        if (m_atEnd) {
            // The first reading found this list; the second must have too.
            m_failed = true;
            return nullptr;
        }
        // After an error, elements queued from the same chunk are not handed out.
        if (!Feed()) return nullptr;
    }
}

void ObjectListStream::OnStartElement(void* ctx, const xmlChar* local, const xmlChar* prefix,
                                      const xmlChar* uri, int nbNamespaces, const xmlChar** namespaces,
                                      int nbAttributes, int nbDefaulted, const xmlChar** attributes) {
    ObjectListStream* s = Of(ctx);
    // Of the rest only the elements that hold the lists are built, so the
    // objects find their namespaces as in the whole tree.
    if (s->m_shape.StartElement(local, uri) == LabelListShape::Aside) return;
    s->m_tree.startElementNs(ctx, local, prefix, uri, nbNamespaces, namespaces, nbAttributes, nbDefaulted,
                             attributes);
    // Remembers the object's node until its end tag; it is queued only then, so a caller never
    // sees a half-built element, even when it spans several chunks.
    if (s->m_shape.AtListElement()) s->m_building = static_cast<xmlParserCtxtPtr>(ctx)->node;
}

void ObjectListStream::OnEndElement(void* ctx, const xmlChar* local, const xmlChar* prefix,
                                    const xmlChar* uri) {
    ObjectListStream* s = Of(ctx);
    // Both are asked before EndElement moves the shape on, as they describe the element that is
    // closing.
    const bool list = s->m_shape.AtList();
    const bool element = s->m_shape.AtListElement();
    if (s->m_shape.EndElement() != LabelListShape::Aside) {
        s->m_tree.endElementNs(ctx, local, prefix, uri);
        // Lists counts the lists opened so far, so closing list 1 sets m_listsEnded to 2.
        if (list) s->m_listsEnded = s->m_shape.Lists();
        if (element && s->m_building) {
            try {
                // The list holding this object is the last one opened, hence the count less one.
                // The exception is caught for the same reason as in the first reading.
                s->m_ready.emplace_back(s->m_shape.Lists() - 1, s->m_building);
            } catch (...) {
                s->m_failed = true;
                xmlStopParser(static_cast<xmlParserCtxtPtr>(ctx));
            }
            s->m_building = nullptr;
        }
    }
    if (s->m_shape.RootEnded()) {
        // What follows the root is the first reading's to judge: it reads the
        // file to its end as the package's parse does, while a push parse
        // would answer for the bytes after the root (NULs among them) by
        // where its chunks happen to end.
        s->m_rootEnded = true;
        xmlStopParser(static_cast<xmlParserCtxtPtr>(ctx));
    }
}

// Stricter than the first reading: text beside the objects is dropped here, since that tree
// already holds what is needed of it.
void ObjectListStream::OnCharacters(void* ctx, const xmlChar* text, int length) {
    ObjectListStream* s = Of(ctx);
    if (s->m_shape.Content() == LabelListShape::Object) s->m_tree.characters(ctx, text, length);
}

void ObjectListStream::OnCData(void* ctx, const xmlChar* text, int length) {
    ObjectListStream* s = Of(ctx);
    // OnCData is installed whether or not the tree builder has such a handler, so the test is made
    // at the call; the three callbacks below do likewise.
    if (s->m_shape.Content() == LabelListShape::Object && s->m_tree.cdataBlock)
        s->m_tree.cdataBlock(ctx, text, length);
}

void ObjectListStream::OnComment(void* ctx, const xmlChar* text) {
    ObjectListStream* s = Of(ctx);
    if (s->m_shape.Content() == LabelListShape::Object && s->m_tree.comment) s->m_tree.comment(ctx, text);
}

void ObjectListStream::OnInstruction(void* ctx, const xmlChar* target, const xmlChar* data) {
    ObjectListStream* s = Of(ctx);
    if (s->m_shape.Content() == LabelListShape::Object && s->m_tree.processingInstruction)
        s->m_tree.processingInstruction(ctx, target, data);
}

void ObjectListStream::OnReference(void* ctx, const xmlChar* name) {
    ObjectListStream* s = Of(ctx);
    if (s->m_shape.Content() == LabelListShape::Object && s->m_tree.reference) s->m_tree.reference(ctx, name);
}

}  // namespace ngxcore
