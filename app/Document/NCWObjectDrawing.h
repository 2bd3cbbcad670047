#pragma once
// Which label objects take a fill and which take line ends: the line-and-fill
// panel offers patterns only for the first and arrow heads only for the second,
// and opening a label refreshes the line widths of the second.
class NCWObject;

// Rectangles (rounded and elliptic too), tables and closed polygons.
bool hasDrawingArea(const NCWObject& object);
// Open lines: straight lines and polylines.
bool hasDrawingEdge(const NCWObject& object);
