/*
 * Names, as compile-time strings, the keys under which a usage record holds its object counts and
 * its device, label and printing values. Being inline, each constant is one object across the
 * program, however many sources include the header. The keys are flat: in a map given to
 * ZdLogger::writeLog, "label.length" becomes one JSON member of that name, not a "length" inside a
 * "label". They are plain C strings, so == on two of them compares addresses, not text.
 */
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

// The usage record's device, label and printing keys.
inline constexpr const char* kZDDeviceSerialNumberkey = "common.device.serialNo";
inline constexpr const char* kZDDeviceConnectionTypekey = "common.device.connectionType";
inline constexpr const char* kZDDeviceNameKey = "common.device.name";
inline constexpr const char* kZDLabelEditSourceKey = "label.editSource";
inline constexpr const char* kZDLabelMediaIdKey = "label.mediaId";
inline constexpr const char* kZDLabelMediaNameKey = "label.mediaName";
inline constexpr const char* kZDLabelMediaTypeKey = "label.mediaType";
inline constexpr const char* kZDLabelMediaColorKey = "label.mediaColor";
inline constexpr const char* kZDLabelLengthKey = "label.length";
// Begins with the whole of "label.length", so a search by prefix for that key finds this one too.
inline constexpr const char* kZDLabelLengthTypeKey = "label.lengthType";
inline constexpr const char* kZDLabelMarginKey = "label.margin";
inline constexpr const char* kZDLabelOrientationKey = "label.orientation";
inline constexpr const char* kZDPrintingCopiesKey = "printing.copies";
inline constexpr const char* kZDPrintingCollateKey = "printing.collate";
// Three levels deep, as is the chain key: splitting at the first dot leaves "cutOption.autoCut".
inline constexpr const char* kZDPrintingAutoCutKey = "printing.cutOption.autoCut";
inline constexpr const char* kZDPrintingChainKey = "printing.cutOption.chain";
