#pragma once
// What a panel edits: the selected label objects, or the objects held by the
// selected cells of the selected tables.
enum class TargetObjectMode { LabelObject, CellObject };
