#pragma once
// The shaping of a text object's runs, kept while the object lives: a fit
// lays the same runs out at a size again (the step back after the text
// overflowed, the layout that follows a move, every keystroke), and a run
// of the same units in the same font shapes to the same glyphs.
#include <memory>
#include <string>
#include <unordered_map>

#include "text/NxString.h"

namespace ngxcore {

class CRunShapeCache {
public:
    // The shaping of a run measured without a canvas, or null.
    const CNxString::ShapeOutputs* Find(const std::string& key) const;
    void Store(std::string key, CNxString::ShapeOutputs outputs);
    void Clear() { m_entries.clear(); }

    // While a scope lives, measuring runs without a canvas uses its cache;
    // scopes nest with the text objects laid out inside others.
    class Scope {
    public:
        explicit Scope(CRunShapeCache* cache);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        CRunShapeCache* m_pPrevious;
    };
    static CRunShapeCache* Active();

private:
    std::unordered_map<std::string, CNxString::ShapeOutputs> m_entries;
    unsigned m_nGeneration = 0;  // of the font back end's cache, when the entries were made
};

}  // namespace ngxcore
