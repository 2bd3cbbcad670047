#pragma once
// The usage log's count keys, one per object kind.
inline constexpr const char* kZDObjectTextCountKey = "object.text";
inline constexpr const char* kZDObjectArrangeTextCountKey = "object.arrangeText";
inline constexpr const char* kZDObjectBarcodeCountKey = "object.barcode";
inline constexpr const char* kZDObjectFrameCountKey = "object.frame";
inline constexpr const char* kZDObjectTableCountKey = "object.table";
inline constexpr const char* kZDObjectSymbolCountKey = "object.symbol";
inline constexpr const char* kZDObjectImageCountKey = "object.image";
inline constexpr const char* kZDObjectClipartCountKey = "object.clipart";
inline constexpr const char* kZDObjectTimestampCountKey = "object.timestamp";
inline constexpr const char* kZDObjectCalendarCountKey = "object.calendar";
inline constexpr const char* kZDObjectShapeCountKey = "object.shape";
inline constexpr const char* kZDObjectGroupCountKey = "object.group";
