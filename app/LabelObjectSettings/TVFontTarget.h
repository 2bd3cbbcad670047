#pragma once
// One object's font settings, whichever way it carries them: the text object
// has members of the font interface's names, the other text-bearing kinds
// adopt the interface itself.
#include "NCWFontProperty.h"
#include "Object/NCWText.h"

#include <memory>
#include <optional>
#include <string>
#include <variant>

class TVFontTarget {
private:
    template <class P>
    explicit TVFontTarget(P* p) : p_(p) {}
    template <class F>
    auto call(F&& f) const {
        return std::visit([&](auto* p) { return f(*p); }, p_);
    }
    std::variant<NCWText*, NCWFontProperty*> p_;
    std::shared_ptr<NCWObject> owner_;

public:
    static std::optional<TVFontTarget> of(NCWObject& object) {
        if (auto* text = dynamic_cast<NCWText*>(&object)) return TVFontTarget(text);
        if (auto* font = dynamic_cast<NCWFontProperty*>(&object)) return TVFontTarget(font);
        return std::nullopt;
    }
    // Holds the object too: a table cell's wrapper lives only as long as
    // someone keeps it.
    static std::optional<TVFontTarget> of(const std::shared_ptr<NCWObject>& object) {
        if (!object) return std::nullopt;
        std::optional<TVFontTarget> target = of(*object);
        if (target) target->owner_ = object;
        return target;
    }

    std::string fontName() const { return call([](auto& f) { return f.fontName(); }); }
    void setFontName(const std::string& v) { call([&](auto& f) { f.setFontName(v); }); }
    // A text may carry several fonts, and fontName() tells only one of them.
    bool fontNameDiffers(const std::string& v) const {
        if (auto* const* text = std::get_if<NCWText*>(&p_)) return (*text)->hasFontNameOtherThan(v);
        return fontName() != v;
    }
    // Whether writing `attribute` would change a character: the object's
    // value tells one run only, so a text whose runs differ differs too.
    bool runsDiffer(NCWText::RunAttribute attribute, bool objectDiffers) const {
        if (objectDiffers) return true;
        auto* const* text = std::get_if<NCWText*>(&p_);
        return text && (*text)->hasMixedRuns(attribute);
    }
    bool fontStyleDiffers(const std::string& v) const {
        return runsDiffer(NCWText::RunAttribute::style, fontStyle() != v);
    }
    bool fontSizeDiffers(int64_t v) const { return runsDiffer(NCWText::RunAttribute::size, fontSize() != v); }
    bool colorDiffers(const NCWColor& v) const {
        return runsDiffer(NCWText::RunAttribute::color, !(color() == v));
    }
    bool fontEffectDiffers(int64_t v) const {
        return runsDiffer(NCWText::RunAttribute::effect, fontEffect() != v);
    }
    std::string fontStyle() const { return call([](auto& f) { return f.fontStyle(); }); }
    void setFontStyle(const std::string& v) { call([&](auto& f) { f.setFontStyle(v); }); }
    bool isBold() const { return call([](auto& f) { return f.isBold(); }); }
    void setBold(bool v) { call([&](auto& f) { f.setBold(v); }); }
    bool isItalic() const { return call([](auto& f) { return f.isItalic(); }); }
    void setItalic(bool v) { call([&](auto& f) { f.setItalic(v); }); }
    int64_t fontSize() const { return call([](auto& f) { return f.fontSize(); }); }
    void setFontSize(int64_t v) { call([&](auto& f) { f.setFontSize(v); }); }
    NCWLineType underLineType() const { return call([](auto& f) { return f.underLineType(); }); }
    void setUnderLineType(NCWLineType v) { call([&](auto& f) { f.setUnderLineType(v); }); }
    NCWLineType strikeoutType() const { return call([](auto& f) { return f.strikeoutType(); }); }
    void setStrikeoutType(NCWLineType v) { call([&](auto& f) { f.setStrikeoutType(v); }); }
    int64_t fontEffect() const { return call([](auto& f) { return f.fontEffect(); }); }
    void setFontEffect(int64_t v) { call([&](auto& f) { f.setFontEffect(v); }); }
    NCWColor color() const { return call([](auto& f) { return f.color(); }); }
    void setColor(const NCWColor& v) {
        call([&](auto& f) { f.setColor(v); });
    }
};
