/*
 * Moves font settings between the platform struct and the engine's record, letting an effect
 * through only when IsKnownEffect accepts it.
 */
#include "FontPropertyIOS.h"

#include "BridgeConversions.h"
#include "base/GeometryRecords.h"
#include "fonts/objects/FontProperty.h"

void FontPropertyIOS::readFrom(const ngxcore::_FontProperty& r) {
    fontName = bridge::FromEngineString(r.fontName);
    fontStyle = bridge::FromEngineString(r.fontStyle);
    fontSize = r.fontSize;
    bBold = r.bBold;
    bItalic = r.bItalic;
    // An unknown effect leaves the struct's earlier value in place.
    if (IsKnownEffect(r.effect)) effect = r.effect;
    nUnderline = r.nUnderline;
    nStrikeout = r.nStrikeout;
    color = r.color;
}

void FontPropertyIOS::writeTo(ngxcore::_FontProperty& r) const {
    // Clears whatever the record held, so an effect skipped below stays at the record's default.
    r = ngxcore::_FontProperty{};
    r.fontName = bridge::ToEngineString(fontName);
    r.fontStyle = bridge::ToEngineString(fontStyle);
    r.fontSize = ngxcore::Low32(fontSize);
    r.bBold = bBold;
    r.bItalic = bItalic;
    if (IsKnownEffect(effect)) r.effect = static_cast<int32_t>(effect);
    r.nUnderline = ngxcore::Low32(nUnderline);
    r.nStrikeout = ngxcore::Low32(nStrikeout);
    r.color = static_cast<uint32_t>(color);
}
