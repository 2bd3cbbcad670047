#pragma once
// Constants of the editing view.

// Clipboard formats by which spreadsheet programs mark what they copied: the
// first says a spreadsheet put its own description there, the second that the
// copy holds tables (LibreOffice Calc's and Gnumeric's formats).
inline constexpr const char* HasiWorkPasteboardDataType =
    "application/x-openoffice-embed-source-xml;windows_formatname=\"Star Embed Source (XML)\"";
inline constexpr const char* HasTablesPasteboardDataType = "application/x-gnumeric";
