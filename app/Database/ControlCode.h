#pragma once
// The control codes that barcode data and joined database fields can hold:
// the C0 controls, DEL and the four barcode function codes, each with its
// typed character, database notation, linear and two-dimensional engine
// forms and the one printable symbol that stands for it on screen.
#include <QString>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

class ControlCode {
public:
    enum Case : int {
        NUL, SOH, STX, ETX, EOT, ENQ, ACK, BEL, BS, HT, LF, VT, FF, CR, SO, SI,
        DLE, DC1, DC2, DC3, DC4, NAK, SYN, ETB, CAN, EM, SUB, ESC, FS, GS, RS, US,
        DEL, FNC1, FNC2, FNC3, FNC4
    };
    static constexpr int kCaseCount = 37;

    constexpr ControlCode(Case c) : case_(c) {}
    // None for a value that is no code (32 to 126, 128 to 208, above 212...).
    static std::optional<ControlCode> fromRawValue(int64_t raw);

    Case value() const { return case_; }
    int64_t rawValue() const;
    // The case name, "NUL" ... "FNC4".
    const char* name() const;
    QString codeString() const;
    QString databaseString() const;
    QString barcode1D() const;
    QString barcode2D() const;
    QString visibleString() const;
    size_t hashValue() const { return static_cast<size_t>(case_); }

    friend bool operator==(ControlCode a, ControlCode b) { return a.case_ == b.case_; }

    // All 37 codes in table order (linear barcodes), and NUL to DEL
    // (two-dimensional barcodes, which have no function codes).
    static const std::vector<ControlCode>& codeList();
    static const std::vector<ControlCode>& codeListWithoutFnc();

    // Engine data to what the user sees; CR LF pairs become one line break.
    static QString visualizeBarcodeControlCode(const QString& text, bool is1DBarcode);
    // Typed or pasted text: every control but LF to its symbol.
    static QString visualizeControlCodeWithoutLF(const QString& text, bool is1DBarcode);
    // Visible form back to engine form; line breaks go to the engine as CR LF.
    static QString restoreControlCodeForCore(const QString& text, bool is1DBarcode);

private:
    Case case_;
};
