#pragma once
// A YAML tree as text the JSON reader takes: collections in flow style,
// Boolean words as true and false, numbers bare, every other scalar quoted.
// The text is valid JSON only for trees that hold nothing JSON lacks (nulls,
// repeated nodes, tags, keys that read as numbers or Booleans, YAML-only
// number forms); the reader then refuses it.
#include <memory>
#include <string>

#include <yaml-cpp/anchor.h>
#include <yaml-cpp/eventhandler.h>
#include <yaml-cpp/yaml.h>

class EmitFromEventsJSONCompati : public YAML::EventHandler {
public:
    explicit EmitFromEventsJSONCompati(YAML::Emitter& emitter);
    ~EmitFromEventsJSONCompati() override;

    void OnDocumentStart(const YAML::Mark& mark) override;
    void OnDocumentEnd() override;
    void OnNull(const YAML::Mark& mark, YAML::anchor_t anchor) override;
    void OnAlias(const YAML::Mark& mark, YAML::anchor_t anchor) override;
    void OnScalar(const YAML::Mark& mark, const std::string& tag, YAML::anchor_t anchor,
                  const std::string& value) override;
    void OnSequenceStart(const YAML::Mark& mark, const std::string& tag, YAML::anchor_t anchor,
                         YAML::EmitterStyle::value style) override;
    void OnSequenceEnd() override;
    void OnMapStart(const YAML::Mark& mark, const std::string& tag, YAML::anchor_t anchor,
                    YAML::EmitterStyle::value style) override;
    void OnMapEnd() override;

private:
    // Writes events into an emitter as they come (yaml-cpp's own writer of
    // this kind is not exported by the shared library).
    class EventWriter;
    YAML::Emitter& emitter_;
    std::unique_ptr<EventWriter> inner_;
};

// Writes the events of `node` into `emitter` through the handler above.
YAML::Emitter& JsonConpatiEmit(YAML::Emitter& emitter, const YAML::Node& node);

namespace zd {
std::string YAMLtoJSONCompatibleString(const YAML::Node& node);
}
