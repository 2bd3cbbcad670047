#pragma once
// The integer tags of the insert menus' items, and where an inserted object
// goes. A tag that names no case gives none, and its command does nothing.
#include <optional>

enum class InsertTargetMode { Label, TableCell };

namespace TagNumber {

template <class E, int First, int Count>
std::optional<E> fromTag(int tag) {
    if (tag < First || tag >= First + Count) return std::nullopt;
    return static_cast<E>(tag);
}

enum class ArrangeText { Straight = 100, Broken, Circle, Arc };
inline std::optional<ArrangeText> arrangeText(int tag) { return fromTag<ArrangeText, 100, 4>(tag); }

enum class Barcode {
    CODE39 = 200, CODE128, EAN128, ITF, CODABAR, UPC_A, UPC_E, JAN13, JAN8, ISBN_2, ISBN_5, POSTNET, IMB,
    LaserBarcode, GS1DataBar, PDF417, QRCode, DataMatrix, MaxiCode
};
inline std::optional<Barcode> barcode(int tag) { return fromTag<Barcode, 200, 19>(tag); }
// The barcode insert items as designed (English titles) with their tags, in
// the order the Insert menu and the toolbar's pull-down show them.
struct DesignItem {
    const char* title;
    int tag;
};
inline constexpr DesignItem barcodeItems[] = {
    {"CODE39", 200}, {"CODE128", 201}, {"UCC/EAN-128(GS1-128)", 202}, {"ITF(I-2/5)", 203},
    {"CODABAR(NW-7)", 204}, {"UPC-A", 205}, {"UPC-E", 206}, {"JAN13(EAN13)", 207}, {"JAN8(EAN8)", 208},
    {"ISBN-2(EAN13 AddOn2)", 209}, {"ISBN-5(EAN13 AddOn5)", 210}, {"POSTNET", 211}, {"Laser Bar Code", 213},
    {"GS1 DataBar(RSS)", 214}, {"PDF417", 215}, {"Intelligent Mail Barcode", 212},
    {"QR Code/Micro QR Code", 216}, {"Data Matrix", 217}, {"MaxiCode", 218}};
// The engine's protocol value: the tag order is not the protocol order.
int barcodeProtocol(Barcode b);

enum class Symbol {
    NX_Dingbats1 = 1000, NX_Dingbats2, NX_Dingbats3, NX_Dingbats4, Symbol, Webdings, Wingdings1, Wingdings2,
    Wingdings3, NX_Symbol1, NX_Symbol2
};
inline std::optional<Symbol> symbol(int tag) { return fromTag<Symbol, 1000, 11>(tag); }

enum class Timestamp { Date = 300, Time };
inline std::optional<Timestamp> timestamp(int tag) { return fromTag<Timestamp, 300, 2>(tag); }

enum class Table { Table_2_2 = 400, Table_2_3, Table_2_4, Table_3_2, Table_3_3, Table_3_4, Table_4_2, Table_4_3, Table_4_4 };
inline std::optional<Table> table(int tag) { return fromTag<Table, 400, 9>(tag); }
inline int tableRows(Table t) { return 2 + (static_cast<int>(t) - 400) / 3; }
inline int tableColumns(Table t) { return 2 + (static_cast<int>(t) - 400) % 3; }

}  // namespace TagNumber
