/*
 * Sorts label objects by their run-time class, and polys further by their style.
 */
#include "Document/NCWObjectDrawing.h"

#include "Object/NCWPoly.h"
#include "Object/NCWRect.h"
#include "Object/NCWTable.h"

namespace {
// The engine's accessor is not const although it only reads.
NCWPolyStyle styleOf(const NCWPoly& poly) { return const_cast<NCWPoly&>(poly).polyStyle(); }
}  // namespace

bool hasDrawingArea(const NCWObject& object) {
    if (dynamic_cast<const NCWRect*>(&object)) return true;
    if (dynamic_cast<const NCWTable*>(&object)) return true;
    // The class alone does not settle a poly: a Polyline gives false here but true in
    // hasDrawingEdge.
    if (auto* poly = dynamic_cast<const NCWPoly*>(&object)) return styleOf(*poly) == NCWPolyStyle::Polygon;
    return false;
}

bool hasDrawingEdge(const NCWObject& object) {
    auto* poly = dynamic_cast<const NCWPoly*>(&object);
    // An object of another class casts to null and must stop before the dereference below.
    if (!poly) return false;
    const NCWPolyStyle style = styleOf(*poly);
    return style == NCWPolyStyle::Line || style == NCWPolyStyle::Polyline;
}
