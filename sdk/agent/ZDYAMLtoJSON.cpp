/*
 * Turns a tree of YAML nodes into flow-style text by sending it through a chain of events.
 * NodeWalker counts how often each node occurs, then walks the tree and raises one event per node.
 * EmitFromEventsJSONCompati receives the events, picks the quoting of each scalar and passes
 * everything on to EventWriter, which writes to the yaml-cpp emitter. Handler and writer share
 * that one emitter, so a format set by the first applies to what the second writes next. The
 * emitter must outlive both, since they hold it by reference.
 */
#include "agent/ZDYAMLtoJSON.h"

#include <stack>
#include <vector>

class EmitFromEventsJSONCompati::EventWriter : public YAML::EventHandler {
public:
    explicit EventWriter(YAML::Emitter& emitter) : e_(emitter) {}

    // Document events write nothing, so the output holds the bare node with no document markers.
    void OnDocumentStart(const YAML::Mark&) override {}
    void OnDocumentEnd() override {}
    void OnNull(const YAML::Mark&, YAML::anchor_t anchor) override {
        beginNode();
        // A null is written without its tag, since the event carries none; only an anchor can
        // precede it.
        props(std::string(), anchor);
        e_ << YAML::Null;
    }
    void OnAlias(const YAML::Mark&, YAML::anchor_t anchor) override {
        beginNode();
        e_ << YAML::Alias(std::to_string(anchor));
    }
    void OnScalar(const YAML::Mark&, const std::string& tag, YAML::anchor_t anchor,
                  const std::string& value) override {
        beginNode();
        props(tag, anchor);
        e_ << value;
    }
    void OnSequenceStart(const YAML::Mark&, const std::string& tag, YAML::anchor_t anchor,
                         YAML::EmitterStyle::value style) override {
        // The order matters here: the key or value mark comes first, then tag and anchor, then the
        // style, and only then the opening of the collection. The new state is pushed last,
        // because beginNode() must still see the state of the enclosing collection.
        beginNode();
        props(tag, anchor);
        collectionStyle(style);
        e_ << YAML::BeginSeq;
        states_.push(InSequence);
    }
    void OnSequenceEnd() override {
        e_ << YAML::EndSeq;
        states_.pop();
    }
    void OnMapStart(const YAML::Mark&, const std::string& tag, YAML::anchor_t anchor,
                    YAML::EmitterStyle::value style) override {
        beginNode();
        props(tag, anchor);
        collectionStyle(style);
        e_ << YAML::BeginMap;
        states_.push(WaitingForKey);
    }
    void OnMapEnd() override {
        // The state beneath was already moved on by beginNode() when this map started, so popping
        // is enough for the parent to expect the right thing next.
        states_.pop();
        e_ << YAML::EndMap;
    }

private:
    // What the innermost open collection expects. An empty stack means the root node is being
    // written.
    enum State { InSequence, WaitingForKey, WaitingForValue };

    // Must run exactly once for each node, aliases and nulls included, because it is what tells
    // keys from values in a map. For {a: [1]}, the scalar a flips the map to WaitingForValue, the
    // sequence flips it back to WaitingForKey, and the 1 changes nothing because InSequence is
    // then on top.
    void beginNode() {
        if (states_.empty()) return;
        if (states_.top() == WaitingForKey) {
            e_ << YAML::Key;
            states_.top() = WaitingForValue;
        } else if (states_.top() == WaitingForValue) {
            e_ << YAML::Value;
            states_.top() = WaitingForKey;
        }
    }
    void props(const std::string& tag, YAML::anchor_t anchor) {
        // yaml-cpp gives "?" to plain and "!" to quoted nodes that have no tag of their own, so
        // neither is written out.
        if (!tag.empty() && tag != "?" && tag != "!") e_ << YAML::VerbatimTag(tag);
        if (anchor != YAML::NullAnchor) e_ << YAML::Anchor(std::to_string(anchor));
    }
    // A default style writes nothing and leaves the choice to the emitter's current settings.
    void collectionStyle(YAML::EmitterStyle::value style) {
        if (style == YAML::EmitterStyle::Block)
            e_ << YAML::Block;
        else if (style == YAML::EmitterStyle::Flow)
            e_ << YAML::Flow;
    }

    YAML::Emitter& e_;
    std::stack<State> states_;
};

namespace {

// yaml-cpp keeps its own node-event walker private; this one sends the same
// events: a node met more than once gets an anchor at its first occurrence
// and an alias at every later one.
class NodeWalker {
public:
    // Counting must be finished before emit(), since a first occurrence needs its anchor before
    // the later ones are reached.
    explicit NodeWalker(const YAML::Node& root) { count(root); }

    void emit(const YAML::Node& root, YAML::EventHandler& handler) {
        handler.OnDocumentStart(YAML::Mark());
        emitNode(root, handler);
        handler.OnDocumentEnd();
    }

private:
    struct Seen {
        YAML::Node node;
        int uses = 0;
        YAML::anchor_t anchor = YAML::NullAnchor;
    };

    // Compares identity, not content: two separate scalars with the text "a" are two nodes and get
    // no anchor.
    Seen* find(const YAML::Node& n) {
        for (auto& s : seen_)
            if (s.node.is(n)) return &s;
        return nullptr;
    }

    void count(const YAML::Node& n) {
        if (Seen* s = find(n)) {
            ++s->uses;
            return;
        }
        // Recorded before its children are visited, so a node reached again from inside itself is
        // only counted and the recursion ends.
        seen_.push_back(Seen{n, 1, YAML::NullAnchor});
        if (n.IsSequence()) {
            for (const auto& child : n) count(child);
        } else if (n.IsMap()) {
            for (const auto& kv : n) {
                count(kv.first);
                count(kv.second);
            }
        }
    }

    // A node used three times gets anchor 1 on first sight and is written in full; the next two
    // visits find the anchor set, send an alias and skip the children. The pointer from find()
    // stays valid because seen_ no longer grows in this phase.
    void emitNode(const YAML::Node& n, YAML::EventHandler& h) {
        Seen* s = find(n);
        YAML::anchor_t anchor = YAML::NullAnchor;
        if (s && s->uses > 1) {
            if (s->anchor != YAML::NullAnchor) {
                h.OnAlias(n.Mark(), s->anchor);
                return;
            }
            s->anchor = anchor = ++lastAnchor_;
        }
        switch (n.Type()) {
            case YAML::NodeType::Undefined:
            case YAML::NodeType::Null:
                h.OnNull(n.Mark(), anchor);
                break;
            case YAML::NodeType::Scalar:
                h.OnScalar(n.Mark(), n.Tag(), anchor, n.Scalar());
                break;
            case YAML::NodeType::Sequence:
                h.OnSequenceStart(n.Mark(), n.Tag(), anchor, n.Style());
                for (const auto& child : n) emitNode(child, h);
                h.OnSequenceEnd();
                break;
            case YAML::NodeType::Map:
                h.OnMapStart(n.Mark(), n.Tag(), anchor, n.Style());
                for (const auto& kv : n) {
                    emitNode(kv.first, h);
                    emitNode(kv.second, h);
                }
                h.OnMapEnd();
                break;
        }
    }

    std::vector<Seen> seen_;
    YAML::anchor_t lastAnchor_ = YAML::NullAnchor;
};

}  // namespace

EmitFromEventsJSONCompati::EmitFromEventsJSONCompati(YAML::Emitter& emitter)
    : emitter_(emitter), inner_(std::make_unique<EventWriter>(emitter)) {}

// Defaulted here because inner_ can only be destroyed where EventWriter is a complete type.
EmitFromEventsJSONCompati::~EmitFromEventsJSONCompati() = default;

void EmitFromEventsJSONCompati::OnDocumentStart(const YAML::Mark& mark) {
    inner_->OnDocumentStart(mark);
}
void EmitFromEventsJSONCompati::OnDocumentEnd() {
    inner_->OnDocumentEnd();
}
void EmitFromEventsJSONCompati::OnNull(const YAML::Mark& mark, YAML::anchor_t anchor) {
    inner_->OnNull(mark, anchor);
}
void EmitFromEventsJSONCompati::OnAlias(const YAML::Mark& mark, YAML::anchor_t anchor) {
    inner_->OnAlias(mark, anchor);
}

void EmitFromEventsJSONCompati::OnScalar(const YAML::Mark& mark, const std::string& tag,
                                         YAML::anchor_t anchor, const std::string& value) {
    // The form follows the text alone, however the file quoted it.
    const YAML::Node probe(value);
    bool b = false;
    int i = 0;
    double d = 0;
    // Boolean words are tried first and rewritten, so "yes" comes out as true and "Off" as false.
    if (YAML::convert<bool>::decode(probe, b)) {
        emitter_ << YAML::Auto;
        inner_->OnScalar(mark, tag, anchor, b ? "true" : "false");
    } else if (YAML::convert<int>::decode(probe, i) || YAML::convert<double>::decode(probe, d)) {
        emitter_ << YAML::Auto;
        inner_->OnScalar(mark, tag, anchor, value);
    } else {
        // Reached by the empty string too, which decodes as none of the three and becomes "".
        emitter_ << YAML::DoubleQuoted;
        inner_->OnScalar(mark, tag, anchor, value);
    }
}

void EmitFromEventsJSONCompati::OnSequenceStart(const YAML::Mark& mark, const std::string& tag,
                                                YAML::anchor_t anchor, YAML::EmitterStyle::value style) {
    inner_->OnSequenceStart(mark, tag, anchor, style);
}
void EmitFromEventsJSONCompati::OnSequenceEnd() {
    inner_->OnSequenceEnd();
}
void EmitFromEventsJSONCompati::OnMapStart(const YAML::Mark& mark, const std::string& tag,
                                           YAML::anchor_t anchor, YAML::EmitterStyle::value style) {
    inner_->OnMapStart(mark, tag, anchor, style);
}
void EmitFromEventsJSONCompati::OnMapEnd() {
    inner_->OnMapEnd();
}

YAML::Emitter& JsonConpatiEmit(YAML::Emitter& emitter, const YAML::Node& node) {
    EmitFromEventsJSONCompati handler(emitter);
    NodeWalker(node).emit(node, handler);
    return emitter;
}

namespace zd {

std::string YAMLtoJSONCompatibleString(const YAML::Node& node) {
    // The caller's node is shared by the database and only read.
    YAML::Node copy = YAML::Clone(node);
    // Setting the style on the root is enough, because yaml-cpp forces every collection nested in
    // a flow collection into flow style as well.
    copy.SetStyle(YAML::EmitterStyle::Flow);
    YAML::Emitter emitter;
    JsonConpatiEmit(emitter, copy);
    return emitter.c_str();
}

}  // namespace zd
