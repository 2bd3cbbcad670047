// The setups of QR Code, Data Matrix, PDF417, Aztec Code and MaxiCode: turn
// the object's data into encoder bytes, run the encoder once per symbol and
// keep the modules on the object. Every encoder array is owned by a
// unique_ptr and every work area by a terminating guard, on every path.
#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>

#include "barcode/aztec/AztecCodeEncoder.h"
#include "barcode/datamatrix/DataMatrixEncoder.h"
#include "barcode/maxicode/MaxiCodeEncoder.h"
#include "barcode/object/BcdObj.h"
#include "barcode/pdf417/Pdf417Param.h"
#include "barcode/qr/QrState.h"
#include "base/TextEncoding.h"
#include "document/Ngx.h"

namespace ngxcore {

namespace {

using Array16 = std::unique_ptr<int16_t, FreeDeleter>;

// Ends an encoder's work area when the scope is left. The guard does not own the parameter block,
// which must outlive it, and active may be set only after a successful initialise.
template <typename Param, void (*Terminate)(Param*)>
struct EncoderGuard {
    Param* param;
    bool active = false;
    ~EncoderGuard() {
        if (active) Terminate(param);
    }
    // Must run before the parameter block is overwritten or its work pointer cleared, because
    // Terminate needs the old contents. A second call does nothing.
    void Stop() {
        if (active) Terminate(param);
        active = false;
    }
};

}  // namespace

// The separator characters the user asked to remove, from `start` on (a
// header in front is never touched); double-byte characters are stepped over.
void CBcdObj::RemoveSeparators(std::string& bytes, size_t start, bool enabled, int kind,
                               const std::u16string& user, unsigned protocol) const {
    if (!enabled) return;
    std::string sequence;
    // The user's string goes through the same conversion as the data, so that the two can be
    // compared byte by byte.
    if (kind & 32) ChangeNullCode(u16stringToString(user, Ngx::m_LangID), sequence, protocol);
    for (size_t i = start; i < bytes.size();) {
        // After a removal the index stays where it is, so adjacent separators go one after the
        // other. The user's sequence is tried before the double-byte test and may therefore
        // contain double-byte characters.
        if (!sequence.empty() && bytes.compare(i, sequence.size(), sequence) == 0) {
            bytes.erase(i, sequence.size());
            continue;
        }
        if (GetCodeType(bytes, int(i), 0) == 2) {
            i += 2;
            continue;
        }
        const char c = bytes[i];
        // The bits of kind are 1 comma, 2 period, 4 space, 8 hyphen, 16 line break and 32 the
        // user's string; the default 17 removes commas and line breaks.
        if (((kind & 1) && c == ',') || ((kind & 2) && c == '.') || ((kind & 4) && c == ' ') ||
            ((kind & 8) && c == '-')) {
            bytes.erase(i, 1);
            continue;
        }
        // Only the CR LF pair counts as a line break; a lone CR or LF stays in the data.
        if ((kind & 16) && c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
            bytes.erase(i, 2);
            continue;
        }
        ++i;
    }
}

// ---- QR Code ----

namespace {

// Gives the language id that u16stringToString converts with, for a code page: 932 gives 1041.
// Code pages without a case take the id for automatic.
int QrLanguage(int mbcs) {
    switch (mbcs) {
        case 932:
            return 1041;
        case 936:
            return 2052;
        case 949:
            return 1042;
        case 950:
            return 1028;
        case 874:
            return 1054;
        case 65001:
            return 0;
        default:
            return CBcdObj::MBCStoLangID(0);
    }
}

// The code page used to recognise lead bytes; automatic (0) becomes the one of the interface.
int QrCodePage(int mbcs) {
    if (mbcs != 0) return mbcs;
    return CBcdObj::InterfaceCodePage();
}

// The most digits a QR symbol holds (version 40, level L), and so an upper bound for the bytes of
// one symbol.
constexpr int kQrSymbolBytes = 7089;

}  // namespace

// Converts the text to bytes, splits them over the symbols, evens out the versions and stores the
// matrices. With an automatic joint the whole trial repeats with other symbol counts until the
// symbols fit the object.
bool CBcdObj::SetQrcodeInfo(const std::u16string& text) {
    auto state = std::make_unique<qrstate>();
    auto segments = std::make_unique<QrSegments>();
    qrstate& st = *state;
    st.Blksu = 0;
    // Model 3 is GS1: it is encoded as model 1 with the GS1 flag set.
    st.modelNo = qrcodeData.model == 3 ? 1 : qrcodeData.model;
    st.bGS1 = qrcodeData.model == 3;
    st.Clvl = std::clamp(int(qrcodeData.eccLevel), 0, 3);
    st.Selmsk = qrcodeData.mask;
    const int lang = QrLanguage(qrcodeData.mbcs);
    std::string bytes;
    for (size_t i = 0; i < text.size(); ++i) {
        // Characters are converted one at a time, with a surrogate pair kept together, since
        // neither half can be converted alone.
        const char16_t u = text[i];
        if (u < 0x80) {
            bytes += char(u);
        } else if (u >= 0xD800 && u <= 0xDBFF && i + 1 < text.size()) {
            bytes += u16stringToString(text.substr(i, 2), lang);
            ++i;
        } else {
            bytes += u16stringToString(std::u16string(1, u), lang);
        }
    }
    const long limit = qrcodeData.joint
                           ? long(std::clamp(int(qrcodeData.jointCount), 1, kMaxSymbols)) * kQrSymbolBytes
                           : kQrSymbolBytes;
    // Rejects oversized data before any encoding; 3 joined symbols allow 3 * 7089 = 21267 bytes.
    if (long(bytes.size()) > limit) return false;
    std::string buffer;
    ChangeNullCode(bytes, buffer, kProtoQrcode);
    const int codePage = QrCodePage(qrcodeData.mbcs);
    if (qrcodeData.separate) {
        std::string sequence;
        if (qrcodeData.removeCharKind & 32)
            ChangeNullCode(u16stringToString(qrcodeData.removeCharString, lang), sequence, kProtoQrcode);
        const int kind = qrcodeData.removeCharKind;
        // Same removal rules as RemoveSeparators, but lead bytes are recognised by the QR code
        // page instead of GetCodeType.
        for (size_t i = 0; i < buffer.size();) {
            if (!sequence.empty() && buffer.compare(i, sequence.size(), sequence) == 0) {
                buffer.erase(i, sequence.size());
                continue;
            }
            if (codePage && IsDBCSLeadByteEx(codePage, static_cast<unsigned char>(buffer[i]))) {
                i += 2;
                continue;
            }
            const char c = buffer[i];
            if (((kind & 1) && c == ',') || ((kind & 2) && c == '.') || ((kind & 4) && c == ' ') ||
                ((kind & 8) && c == '-')) {
                buffer.erase(i, 1);
                continue;
            }
            if ((kind & 16) && c == '\r' && i + 1 < buffer.size() && buffer[i + 1] == '\n') {
                buffer.erase(i, 2);
                continue;
            }
            ++i;
        }
    }
    // The parity byte of structured append is the XOR of the complete data, the same in every
    // symbol, so it is taken after the separators are gone and before the split: "12" gives 0x31 ^
    // 0x32 = 0x03.
    uint8_t parity = 0;
    for (char c : buffer) parity ^= static_cast<uint8_t>(c);
    st.parity = parity;

    // Character starts, for splits that never part a lead byte from its trail.
    std::vector<bool> leadAt(buffer.size(), false);
    int characters = 0;
    for (size_t p = 0; p < buffer.size();) {
        ++characters;
        if (codePage && IsDBCSLeadByteEx(codePage, static_cast<unsigned char>(buffer[p])) &&
            p + 1 < buffer.size()) {
            leadAt[p] = true;
            p += 2;
        } else {
            ++p;
        }
    }
    // Stays 0 while the symbol count is fixed; a nonzero value is the room for the automatic joint
    // and allows the count to change.
    long available = 0;
    // A count already on the object is kept. One outside the store is reset to 0, which chooses it
    // anew from the settings.
    if (symbolCount < 0 || symbolCount > kMaxSymbols) symbolCount = 0;
    if (symbolCount == 0) {
        symbolCount = 1;
        if (qrcodeData.joint && qrcodeData.jointAuto)
            available = AvailableLength();
        else if (qrcodeData.joint)
            symbolCount = std::clamp(int(qrcodeData.jointCount), 2, kMaxSymbols);
    }
    // A symbol needs at least one character, so the data limits the count too. Empty data gives 0
    // here and fails two lines below.
    const int most = std::min(characters, kMaxSymbols);
    if (qrcodeData.mode == 2 || qrcodeData.mode == 3) symbolCount = 1;
    if (symbolCount > most) return false;
    const int r = GetBasePrinterResolution();
    // Lengths already on the object are a finished split: they are used as they are and not evened
    // out. Read once here, because the trials write the same fields.
    const bool givenLengths = symbolRanges[0].length != 0;

    // One trial: encode every symbol; false when the setup must fail, with
    // `needMore` set when a symbol did not fit and the count may grow.
    auto encodeAll = [&](bool store, bool& needMore) -> bool {
        needMore = false;
        const int n = symbolCount;
        size_t offset = 0;
        for (int k = 0; k < n; ++k) {
            st.Jmode = n > 1;
            // The symbol's position goes in the high four bits and the count less one in the low
            // four: the second of three symbols gets 1 * 16 + 2 = 0x12.
            st.joint_data = uint8_t(k * 16 + (n - 1));
            int length = symbolRanges[k].length;
            const size_t remaining = buffer.size() - std::min(offset, buffer.size());
            if (length == 0 || (!givenLengths && !store)) {
                // The rest is shared evenly, rounded up, over the symbols still to come: 10 bytes
                // for 3 symbols split 4, 3, 3. A share that would end on a lead byte gives that
                // byte to the next symbol.
                length = int((remaining + size_t(n - k) - 1) / size_t(n - k));
                if (length > 0 && offset + size_t(length) - 1 < buffer.size() &&
                    leadAt[offset + size_t(length) - 1])
                    --length;
            }
            length = std::clamp(length, 0, int(remaining));
            if (length > kQrSymbolBytes) length = kQrSymbolBytes;
            // One byte longer than the data, with 0xFF behind it; the length passed on does not
            // count that byte.
            std::vector<uint8_t> part(size_t(length) + 1, 0xFF);
            std::memcpy(part.data(), buffer.data() + offset, size_t(length));
            auto_conv(st, *segments, part.data(), length);
            if (st.Blksu > kQrMaxSegments) return false;
            // Version 0 lets the encoder choose; the version it used comes back in Cver. A side of
            // 0 means that the part did not fit.
            const int side = qrcode(st, segments->data(), qrcodeData.verAuto ? 0 : qrcodeData.version);
            if (side == 0) {
                // With a fixed count, or with no character left for another symbol, a part that
                // does not fit ends the setup. Otherwise the caller tries again with more symbols.
                if (available == 0 || n >= most) return false;
                symbolSides[0] = 0;
                needMore = true;
                return true;
            }
            symbolRanges[k].version = st.Cver;
            symbolRanges[k].length = length;
            if (store) {
                symbolSides[k] = side;
                std::memcpy(symbolMatrices[k], st.mcell.data(), sizeof symbolMatrices[k]);
            }
            offset += size_t(length);
        }
        return true;
    };

    // Evening out: neighbours trade characters until their versions agree.
    auto evenOut = [&](bool& needMore) -> bool {
        if (givenLengths) return true;
        for (int adjustments = 0; adjustments < 1000; ++adjustments) {
            const int n = symbolCount;
            int lo = INT_MAX, hi = INT_MIN;
            for (int k = 0; k < n; ++k) {
                lo = std::min(lo, int(symbolRanges[k].version));
                hi = std::max(hi, int(symbolRanges[k].version));
            }
            // Equal versions end the trading. One character can tip a version back and forth, so
            // after 100 rounds a difference of one is accepted, and 1000 rounds are the limit.
            if (hi == lo || (adjustments > 100 && hi - lo <= 1)) return true;
            size_t start = 0;
            for (int k = 0; k + 1 < n; ++k) {
                const size_t end = start + size_t(symbolRanges[k].length);
                if (symbolRanges[k].version > symbolRanges[k + 1].version && symbolRanges[k].length > 1) {
                    // The last character of k moves to k + 1.
                    size_t last = start;
                    // Walks from the symbol's start, since a trail byte cannot be told from a
                    // single byte when reading backwards.
                    for (size_t p = start; p < end; p += leadAt[p] ? 2 : 1) last = p;
                    const int moved = int(end - last);
                    symbolRanges[k].length -= moved;
                    symbolRanges[k + 1].length += moved;
                } else if (symbolRanges[k].version < symbolRanges[k + 1].version &&
                           symbolRanges[k + 1].length > 1) {
                    // The first character of symbol k + 1 begins at end, so leadAt tells whether
                    // one or two bytes move.
                    const int moved = leadAt[end] ? 2 : 1;
                    symbolRanges[k].length += moved;
                    symbolRanges[k + 1].length -= moved;
                }
                // Uses the length after the trade, so the next pair starts from the new boundary.
                start += size_t(symbolRanges[k].length);
            }
            // Re-encode with the adjusted lengths.
            const int n2 = symbolCount;
            // The new versions are known only after encoding. This pass keeps no matrices; those
            // are stored once the split is final.
            size_t offset = 0;
            for (int k = 0; k < n2; ++k) {
                st.Jmode = n2 > 1;
                st.joint_data = uint8_t(k * 16 + (n2 - 1));
                const int length = symbolRanges[k].length;
                std::vector<uint8_t> part(size_t(length) + 1, 0xFF);
                std::memcpy(part.data(), buffer.data() + offset, size_t(length));
                auto_conv(st, *segments, part.data(), length);
                if (st.Blksu > kQrMaxSegments) return false;
                if (qrcode(st, segments->data(), qrcodeData.verAuto ? 0 : qrcodeData.version) == 0) {
                    needMore = true;
                    return true;
                }
                symbolRanges[k].version = st.Cver;
                offset += size_t(length);
            }
        }
        return true;
    };

    int width = 0, height = 0;
    auto arrange = [&]() {
        // Sums the sides along the joint and takes the largest across it: sides 21, 21 and 25 in a
        // row make 67 by 25.
        const int n = symbolCount;
        int sum = 0, largest = 0;
        for (int k = 0; k < n; ++k) {
            sum += symbolSides[k];
            largest = std::max(largest, int(symbolSides[k]));
        }
        if (qrcodeData.jointVertically) {
            matrixHeight = sum;
            matrixWidth = largest;
        } else {
            matrixWidth = sum;
            matrixHeight = largest;
        }
        width = GetQrWidthEx(qrcodeData.cellSize, r);
        height = GetQrHeightEx(qrcodeData.cellSize, r);
    };

    // Halving search for the symbol count. If one symbol is too large the trials run 1, 9, and
    // then 5 if 9 fits, 7 if 5 does not, 6 if 7 does.
    int step = 16;
    for (;;) {
        bool needMore = false;
        if (!encodeAll(false, needMore)) return false;
        if (!needMore && !evenOut(needMore)) return false;
        if (!needMore) {
            // Store with the final split: the lengths are now given.
            size_t offset = 0;
            // The final pass encodes with the agreed lengths and is the one that keeps sides and
            // matrices.
            for (int k = 0; k < symbolCount; ++k) {
                st.Jmode = symbolCount > 1;
                st.joint_data = uint8_t(k * 16 + (symbolCount - 1));
                const int length = symbolRanges[k].length;
                std::vector<uint8_t> part(size_t(length) + 1, 0xFF);
                std::memcpy(part.data(), buffer.data() + offset, size_t(length));
                auto_conv(st, *segments, part.data(), length);
                if (st.Blksu > kQrMaxSegments) return false;
                const int side = qrcode(st, segments->data(), qrcodeData.verAuto ? 0 : qrcodeData.version);
                if (side == 0) {
                    if (available == 0 || symbolCount >= most) return false;
                    symbolSides[0] = 0;
                    needMore = true;
                    break;
                }
                symbolRanges[k].version = st.Cver;
                symbolSides[k] = side;
                std::memcpy(symbolMatrices[k], st.mcell.data(), sizeof symbolMatrices[k]);
                offset += size_t(length);
            }
        }
        arrange();
        if (available == 0) break;
        const int n = symbolCount;
        int next;
        // With a fixed version the symbol size cannot shrink, so the count just grows by one until
        // the data fits.
        if (!qrcodeData.verAuto) {
            if (!(needMore && n < most)) break;
            next = n + 1;
        } else {
            // Compares the side across the joint: more symbols mean less data and smaller versions
            // in each, which reduces that side.
            const bool fits =
                !needMore && (qrcodeData.jointVertically ? width <= available : height <= available);
            if (!fits) {
                step = std::max(1, step / 2);
                next = n + step;
                // Keeps the next trial within the data: from 1 with at most 4 symbols, 9 is
                // reduced by 4 and then by 2, giving 3.
                while (next > most && step >= 2) {
                    step = std::max(1, step / 2);
                    next -= step;
                }
            } else {
                // At step 1 the count below was already tried or passed over, so a fitting layout
                // is final.
                if (step == 1) break;
                step = std::max(1, step / 2);
                next = n - step;
            }
            if (next < 1 || next > most) {
                symbolCount = std::clamp(next, 1, most);
                break;
            }
        }
        symbolCount = next;
        ClearQrcodeInfo(false);
    }
    // A side of 0 marks a symbol that was not made; the setup then fails before the object's
    // extent changes.
    for (int k = 0; k < symbolCount; ++k)
        if (symbolSides[k] == 0) return false;
    SetExtent(width, height);
    return true;
}

// ---- Data Matrix ----

namespace {
struct DmSize {
    int16_t rows, columns;
};
// The rectangular ECC 200 sizes in ascending area, so the first one that takes the data is the
// smallest.
const DmSize kRectangular[] = {{8, 18}, {8, 32}, {12, 26}, {12, 36}, {16, 36}, {16, 48}};

// Errors that mean the size was too small and the next one is worth a try; any other error ends
// the setup.
bool DmNoFit(int64_t error) {
    return error == 22101 || error == 22250 || error == 22270;
}
}  // namespace

bool CBcdObj::SetDataMatrixInfo(std::string text) {
    // The header goes in before the separators are removed, and its length keeps the removal away
    // from it.
    const int header = ChangeMacroCode(text);
    std::string buffer;
    ChangeNullCode(text, buffer, kProtoDataMatrix);
    if (dataMatrixData.separate && size_t(header) < buffer.size())
        RemoveSeparators(buffer, size_t(header), true, dataMatrixData.removeCharKind,
                         dataMatrixData.removeCharString, kProtoDataMatrix);
    // A count from outside the symbol store counts as none.
    if (symbolCount < 0 || symbolCount > kMaxSymbols) symbolCount = 0;
    long available = 0;
    if (symbolCount == 0) {
        symbolCount = 1;
        if (dataMatrixData.joint && dataMatrixData.jointAuto)
            available = AvailableLength();
        else if (dataMatrixData.joint)
            symbolCount = std::clamp(int(dataMatrixData.jointCount), 2, kMaxSymbols);
    }
    if (buffer.empty()) return false;
    matrixHeight = 0;
    // The largest count so far for which the encoder filled exactly the number of symbols asked
    // for.
    int best = 1;
    const int r = GetBasePrinterResolution();
    DataMatrixParam param;
    EncoderGuard<DataMatrixParam, DataMatrixTerminate> guard{&param};
    int width = 0, height = 0;
    for (;;) {
        const int n = symbolCount;
        // Each trial starts from a fresh block. The guard was stopped at the end of the previous
        // round, so no work area is lost here.
        param = DataMatrixParam();
        param.model = int16_t(dataMatrixData.model == 1 ? 1 : 0);
        param.data = reinterpret_cast<const uint8_t*>(buffer.data());
        param.length = int64_t(buffer.size());
        // One id for all symbols of the set, derived from the data length: 1000 bytes give 257 +
        // 238 = 495. The high byte is 1 and the low byte stays within 1 to 254, the range allowed
        // for file id codewords.
        param.fileId = uint16_t(257 + (buffer.size() % 254));
        param.appendMode = n > 1 ? 2 : 0;
        param.symbolLimit = n;
        if (!DataMatrixInitialize(&param)) return false;
        guard.active = true;
        // The first symbol chooses the rectangle; the others must take the same size.
        int16_t fixedRows = 0, fixedColumns = 0;
        for (int j = 0; j < n; ++j) {
            Array16 symbol;
            if (j == 0 && param.model == 1) {
                bool made = false;
                for (const DmSize& size : kRectangular) {
                    param.rows = size.rows;
                    param.columns = size.columns;
                    symbol.reset(DataMatrixEncode(&param));
                    if (symbol) {
                        made = true;
                        break;
                    }
                    if (!DmNoFit(param.errorCode)) return false;
                    // A failed size needs a new encoder session. The old work area is released
                    // before its pointer is cleared.
                    guard.Stop();
                    param.errorCode = 0;
                    param.work = nullptr;
                    if (!DataMatrixInitialize(&param)) return false;
                    guard.active = true;
                }
                if (!made) return false;
                fixedRows = param.rows;
                fixedColumns = param.columns;
            } else {
                if (param.model == 1) {
                    param.rows = fixedRows;
                    param.columns = fixedColumns;
                }
                symbol.reset(DataMatrixEncode(&param));
            }
            if (!symbol) {
                // During the automatic search the encoder may need fewer symbols than asked for.
                // The surplus entry gets 0 rows and the trial goes on; with a fixed count this is
                // a failure.
                if (available != 0 && param.symbolCount < n && n < kMaxSymbols) {
                    dmSymbolColumns[j] = param.outColumns;
                    dmSymbolRows[j] = 0;
                    continue;
                }
                return false;
            }
            // A fixed count must be met exactly: 4 symbols asked for and 3 made gives no barcode.
            if (available == 0 && (param.symbolCount != n || param.outRows <= 0)) return false;
            const int rows = std::clamp<int>(param.outRows, 0, 144);
            const int columns = std::clamp<int>(param.outColumns, 0, 144);
            dmSymbolColumns[j] = columns;
            dmSymbolRows[j] = rows;
            // The bits are only set below, so modules of an earlier symbol have to be cleared
            // first. Column 10 lands in byte 1, bit 2.
            std::memset(symbolMatrices[j], 0, sizeof symbolMatrices[j]);
            for (int y = 0; y < rows; ++y)
                for (int x = 0; x < columns; ++x)
                    if (symbol.get()[y * columns + x]) symbolMatrices[j][y][x / 8] |= uint8_t(1u << (x % 8));
        }
        auto arrange = [&](int count) {
            int sumW = 0, maxW = 0, sumH = 0, maxH = 0;
            for (int j = 0; j < count; ++j) {
                sumW += dmSymbolColumns[j];
                maxW = std::max(maxW, int(dmSymbolColumns[j]));
                sumH += dmSymbolRows[j];
                maxH = std::max(maxH, int(dmSymbolRows[j]));
            }
            if (dataMatrixData.jointVertically) {
                matrixWidth = maxW;
                matrixHeight = sumH;
            } else {
                matrixWidth = sumW;
                matrixHeight = maxH;
            }
            // The count is replaced just for the two size calls, so that they measure the layout
            // of count symbols, and is put back afterwards.
            const int keep = symbolCount;
            symbolCount = count;
            width = GetDmWidthEx(dataMatrixData.cellSize, r);
            height = GetDmHeightEx(dataMatrixData.cellSize, r);
            symbolCount = keep;
        };
        arrange(n);
        if (available == 0) break;
        const int extent = dataMatrixData.jointVertically ? width : height;
        const bool exact = param.symbolCount == n;
        if (matrixHeight > 0 && exact) best = std::max(best, n);
        bool stop;
        // A layout that fits ends the search when the encoder used all n symbols, or from 16 on in
        // any case. One that does not fit goes on until the store is full.
        if (extent <= available && matrixHeight > 0)
            stop = n > 15 || exact;
        else
            stop = n == kMaxSymbols;
        if (stop) {
            // When the last trial asked for more symbols than the encoder filled, the layout is
            // measured again without the surplus ones.
            if (best != n && param.symbolCount == best) arrange(best);
            symbolCount = best;
            break;
        }
        guard.Stop();
        symbolCount = n + 1;
    }
    SetExtent(width, height);
    return true;
}

// ---- PDF417 ----

bool CBcdObj::SetPdf417Info(std::string text) {
    std::string buffer;
    ChangeNullCode(text, buffer, kProtoPdf417);
    // Joined PDF417 symbols are limited to 2 to 99; without a joint there is one.
    symbolCount = pdf417Data.joint ? std::clamp(int(pdf417Data.jointCount), 2, 99) : 1;
    if (buffer.empty()) return false;
    const bool micro = pdf417Data.model == 2;
    // The stored level is one above the encoder's: 1 means level 0 and 9 means level 8. A stored 0
    // chooses by the data size, so 100 bytes get level 3.
    int ecc;
    if (pdf417Data.eccLevel >= 1)
        ecc = std::min(int(pdf417Data.eccLevel) - 1, 8);
    else
        ecc = CBcdPdf417Data::AutoEccLevel(text.size());
    // Builds the block from the settings. It runs again after the probe, because it discards
    // everything the encoder left in it.
    auto prepare = [&](Pdf417Param& p) {
        p = Pdf417Param();
        p.micro = micro ? 1 : 0;
        p.truncated = pdf417Data.model == 1 ? 1 : 0;
        p.eccLevel = int16_t(ecc);
        // MicroPDF417 leaves the rows to the encoder. Automatic columns start at 1 and are raised
        // in the loop below; a joint leaves them at 0 for the probe to fix.
        if (micro) {
            p.rows = 0;
            p.columns = int16_t(pdf417Data.joint ? 0 : pdf417Data.columnAuto ? 1 : pdf417Data.column);
        } else {
            p.rows = int16_t(pdf417Data.rowAuto ? 0 : pdf417Data.row);
            p.columns = int16_t(pdf417Data.columnAuto ? 0 : pdf417Data.column);
        }
        p.aspectRatio = 0.28;
        p.data = buffer.data();
        p.length = int64_t(buffer.size());
    };
    Pdf417Param param;
    EncoderGuard<Pdf417Param, PDF417Terminate> guard{&param};
    prepare(param);
    // Joined symbols should share one width. Given rows or columns go straight to the encoder;
    // when both are automatic a probe with the first share, 34 of 100 bytes for 3 symbols, finds
    // the columns.
    if (pdf417Data.joint) {
        if (param.rows != 0 || param.columns != 0) {
            param.macroMode = 2;
            param.symbolLimit = symbolCount;
        } else {
            // The first share of the data alone fixes the columns of every symbol.
            param.length = int64_t((buffer.size() + size_t(symbolCount) - 1) / size_t(symbolCount));
            if (!PDF417Initialize(&param)) return false;
            guard.active = true;
            Array16 probe(PDF417Encode(&param));
            if (!probe) return false;
            const int16_t columns = param.outColumns;
            // The probe's session ends before prepare overwrites the block that holds its work
            // area.
            guard.Stop();
            prepare(param);
            param.columns = columns;
            param.rows = 0;
            param.macroMode = 2;
            param.symbolLimit = symbolCount;
        }
    }
    matrixHeight = pdf417Width = pdf417Rows = 0;
    pdf417Symbols.clear();
    if (!PDF417Initialize(&param)) return false;
    guard.active = true;
    // All symbols come from one encoder session, each call giving the next one.
    for (int j = 0; j < symbolCount; ++j) {
        Array16 symbol(PDF417Encode(&param));
        // An automatic, single MicroPDF417 that does not fit is tried with 2, 3 and 4 columns,
        // each in a new session. Any other failure falls through and ends the setup.
        while (!symbol && pdf417Data.columnAuto && micro && !pdf417Data.joint && param.columns < 4) {
            ++param.columns;
            guard.Stop();
            param.work = nullptr;
            if (!PDF417Initialize(&param)) return false;
            guard.active = true;
            symbol.reset(PDF417Encode(&param));
        }
        if (!symbol) return false;
        const int16_t* a = symbol.get();
        // The array starts with the elements per row and the modules per row; the run lengths
        // follow row by row.
        const int elements = a[0];
        const int rowWidth = a[1];
        const int rows = param.outRows;
        // These limits keep the bit writes below within the record.
        if (rows < 1 || rows > BcdPdf417Symbol::kMaxRows || rowWidth < 1 || rowWidth > 600 || elements < 1)
            return false;
        BcdPdf417Symbol record;
        record.rows = rows;
        record.width = rowWidth;
        const int16_t* runs = a + 2;
        for (int y = 0; y < rows; ++y) {
            int x = 0;
            for (int e = 0; e < elements; ++e) {
                const int run = runs[y * elements + e];
                // A run past the row's width is refused before any of its modules is written.
                if (run < 0 || x + run > rowWidth) return false;
                // Runs alternate between bar and space, starting with a bar, so even elements set
                // modules: runs 8, 1, 1 set modules 0 to 7 and 9.
                if (e % 2 == 0)
                    for (int m = x; m < x + run; ++m)
                        record.bits[y * BcdPdf417Symbol::kRowBytes + m / 8] |= uint8_t(1u << (m % 8));
                x += run;
            }
        }
        // Rows add up along a vertical joint and the widest symbol counts; side by side it is the
        // other way round.
        if (pdf417Data.jointVertically) {
            pdf417Width = std::max(pdf417Width, int32_t(rowWidth));
            pdf417Rows += rows;
        } else {
            pdf417Rows = std::max(pdf417Rows, int32_t(rows));
            pdf417Width += rowWidth;
        }
        pdf417Symbols.push_back(record);
    }
    const int r = GetBasePrinterResolution();
    SetExtent(GetPdfWidthEx(pdf417Data.width, r), GetPdfHeightEx(pdf417Data.aspect, r));
    return true;
}

// ---- Aztec Code ----

bool CBcdObj::SetAztecCodeInfo(std::string text) {
    std::string buffer;
    ChangeNullCode(text, buffer, kProtoAztec);
    if (aztecCodeData.separate && !buffer.empty())
        RemoveSeparators(buffer, 0, true, aztecCodeData.removeCharKind, aztecCodeData.removeCharString,
                         kProtoAztec);
    const bool joint = aztecCodeData.joint != 0;
    long available = 0;
    // A count from 1 to 26 already on the object is kept; anything else is chosen anew.
    if (aztecSymbolCount < 0 || aztecSymbolCount > 26) aztecSymbolCount = 0;
    if (aztecSymbolCount == 0) {
        aztecSymbolCount = 1;
        if (joint && aztecCodeData.jointAuto && aztecCodeData.symbolSizeAuto)
            available = AvailableLength();
        else if (joint)
            aztecSymbolCount = std::clamp(int(aztecCodeData.jointCount), 2, 26);
    }
    const int model = aztecCodeData.model;
    // Model 2 tries the compact symbol and then the full-range one. A fixed layer count could not
    // suit both, so the size becomes automatic.
    if (model == 2) aztecCodeData.symbolSizeAuto = 1;
    const int passes = model == 2 ? 2 : 1;
    const int r = GetBasePrinterResolution();
    // The message id travels in the structured-append header, which holds 31 bytes.
    std::string messageId;
    if (joint && !aztecCodeData.jointMessageID.empty())
        messageId = u16stringToString(aztecCodeData.jointMessageID, Ngx::m_LangID);
    if (messageId.size() > 31) messageId.resize(31);
    AztecParam param;
    EncoderGuard<AztecParam, AztecCodeTerminate> guard{&param};
    for (int pass = 0; pass < passes; ++pass) {
        const bool compact = model == 2 ? pass == 0 : model == 1;
        // Compact symbols have 1 to 4 layers. Full-range ones are accepted from 4, so an encoder
        // result with fewer layers is refused in that pass.
        const int minLayers = compact ? 1 : 4, maxLayers = compact ? 4 : 32;
        const int layers = aztecCodeData.symbolSizeAuto ? 0 : aztecCodeData.symbolSize;
        // The block points into messageId and buffer, so neither may change while a session is
        // open.
        auto prepare = [&]() {
            param = AztecParam();
            param.model = compact ? 1 : 0;
            param.eccPercent = int16_t(aztecCodeData.eccPercent);
            param.layers = int16_t(layers);
            param.messageId = messageId.c_str();
            param.data = reinterpret_cast<const uint8_t*>(buffer.data());
            param.length = int64_t(buffer.size());
        };
        if (available != 0) {
            int remembered = 0;
            // Raises the count by one until the side across the joint fits the room, or 26 symbols
            // are reached. Only the first symbol of each trial is made, as its side is enough to
            // measure.
            for (;;) {
                prepare();
                param.appendMode = 2;
                param.symbolLimit = aztecSymbolCount;
                aztecWidth = aztecHeight = 0;
                if (!AztecCodeInitialize(&param)) return false;
                guard.active = true;
                Array16 symbol(AztecCodeEncode(&param));
                int extent = 0;
                if (symbol && param.outLayers >= minLayers && param.outLayers <= maxLayers) {
                    aztecSide = symbol.get()[0];
                    aztecWidth = aztecHeight = aztecSide;
                    if (aztecCodeData.jointVertically) {
                        extent = GetAztecWidthEx(aztecCodeData.cellSize, r);
                    } else {
                        extent = GetAztecHeightEx(aztecCodeData.cellSize, r);
                    }
                    // The count the encoder really used, which can be below the limit it was
                    // given.
                    remembered = int(param.symbolCount);
                } else if (!symbol) {
                    aztecSide = 0;
                }
                guard.Stop();
                if ((extent != 0 && extent <= available && aztecSide != 0) || aztecSymbolCount > 25) break;
                ++aztecSymbolCount;
            }
            if (remembered > 0) aztecSymbolCount = std::min(remembered, 26);
        }
        prepare();
        if (joint) {
            // Mode 2 works with the symbol count found or set. Mode 1 serves an automatic joint
            // with a fixed symbol size.
            param.appendMode = (available != 0 || !aztecCodeData.jointAuto) ? 2 : 1;
            param.symbolLimit = aztecSymbolCount;
        }
        if (!AztecCodeInitialize(&param)) return false;
        guard.active = true;
        Array16 first(AztecCodeEncode(&param));
        // The first symbol must have a layer count of its kind, match a fixed size and, for a
        // fixed joint, announce exactly the wanted number of symbols.
        const bool accepted =
            first && param.symbolIndex >= 1 && param.outLayers >= minLayers && param.outLayers <= maxLayers &&
            (aztecCodeData.symbolSizeAuto || param.outLayers == aztecCodeData.symbolSize) &&
            !(joint && !aztecCodeData.jointAuto && param.symbolCount != aztecCodeData.jointCount);
        // With model 2 this goes on to the full-range pass; otherwise the loop ends and the setup
        // fails.
        if (!accepted) {
            guard.Stop();
            continue;
        }
        const int side = first.get()[0];
        const int count = int(std::clamp<int64_t>(param.symbolCount, 1, 26));
        // 151 modules is the side of the largest Aztec symbol, with 32 layers.
        if (side <= 0 || side > 151) return false;
        aztecSide = side;
        const size_t area = size_t(side) * size_t(side);
        // All symbols share one block, symbol i starting at i * area: 3 symbols of side 19 take 3
        // * 361 values. Element 0 of each encoder array is the side and is not copied.
        aztecModules = std::make_unique<int16_t[]>(area * size_t(count));
        std::memcpy(aztecModules.get(), first.get() + 1, area * sizeof(int16_t));
        for (int i = 1; i < count; ++i) {
            Array16 next(AztecCodeEncode(&param));
            // The block and the layout assume equal sides, so a symbol of another size discards
            // them all.
            if (!next || next.get()[0] != side) {
                aztecModules.reset();
                return false;
            }
            std::memcpy(aztecModules.get() + area * size_t(i), next.get() + 1, area * sizeof(int16_t));
        }
        aztecSymbolCount = count;
        // The layer count in use goes back to the settings, so an automatic size shows what was
        // chosen.
        aztecCodeData.symbolSize = param.outLayers;
        if (aztecCodeData.jointVertically) {
            aztecHeight = count * side;
            aztecWidth = side;
        } else {
            aztecWidth = count * side;
            aztecHeight = side;
        }
        SetExtent(GetAztecWidthEx(aztecCodeData.cellSize, r), GetAztecHeightEx(aztecCodeData.cellSize, r));
        return true;
    }
    return false;
}

// ---- MaxiCode ----

bool CBcdObj::SetMaxicodeInfo(std::string text) {
    symbolCount = maxiCodeData.joint ? std::clamp(int(maxiCodeData.jointCount), 2, kMaxiCodeMaxSymbols) : 1;
    std::string buffer;
    const int n = ChangeNullCode(text, buffer, kProtoMaxicode);
    // Every joined symbol needs at least one byte of data.
    if (n == 0 || n < symbolCount) return false;
    const int model = maxiCodeData.model;
    std::string postal, country, service, message = buffer;
    if (model == 0 || model == 1) {
        // Only the three primary fields end at a comma: the message is the
        // rest of the data, commas included, so none of it is lost.
        std::vector<std::string> fields;
        size_t start = 0;
        // "12345,840,001,HELLO, WORLD" gives postal code 12345, country 840, service 001 and the
        // message "HELLO, WORLD". Fewer than three commas make no symbol.
        for (int f = 0; f < 3; ++f) {
            const size_t comma = buffer.find(',', start);
            if (comma == std::string::npos) return false;
            fields.push_back(buffer.substr(start, comma - start));
            start = comma + 1;
        }
        fields.push_back(buffer.substr(start));
        postal = fields[0];
        country = MaxiCodePrimaryNumber(fields[1]);
        service = MaxiCodePrimaryNumber(fields[2]);
        message = fields[3];
        // Model 1 takes letters in the postal code and fills up to six characters with blanks;
        // model 0 needs a non-empty code made of digits alone.
        if (model == 1) {
            if (postal.size() <= 5) postal.resize(6, ' ');
        } else {
            if (postal.empty()) return false;
            for (char c : postal)
                if (c < '0' || c > '9') return false;
        }
    }
    MaxiCodeParam param;
    // The stored order differs from the encoder's modes: 0 and 1 are both its model 2, which
    // carries the primary fields, 2 becomes 0 and 3 becomes 1.
    param.model = int16_t(model == 0 || model == 1 ? 2 : model == 2 ? 0 : model == 3 ? 1 : 0);
    if (model == 0 || model == 1) {
        param.serviceClass = service.c_str();
        param.countryCode = country.c_str();
        param.postalCode = postal.c_str();
    }
    param.appendMode = maxiCodeData.joint ? 2 : 0;
    param.requestedSymbols = symbolCount;
    param.data = reinterpret_cast<const uint8_t*>(message.data());
    param.length = int64_t(message.size());
    if (MaxiCodeInitialize(&param) != 1) return false;
    // Declared after the successful initialise, so it starts active and ends the session on every
    // return below.
    EncoderGuard<MaxiCodeParam, MaxiCodeTerminate> guard{&param, true};
    size_t offset = 0;
    for (int i = 0; i < symbolCount; ++i) {
        const size_t left = message.size() - offset;
        const size_t parts = size_t(symbolCount - i);
        // The same even split as for QR Code: 10 bytes for 3 symbols go 4, 3, 3. A share ending in
        // the first half of a double-byte character leaves that byte to the next symbol.
        size_t length = (left + parts - 1) / parts;
        if (length > 0 && GetCodeType(message, int(offset + length - 1), 0) == 2) --length;
        // A share over 141 bytes is refused before the encoder is called.
        if (length > 141) return false;
        std::string part = message.substr(offset, length);
        param.data = reinterpret_cast<const uint8_t*>(part.data());
        param.length = int64_t(part.size());
        Array16 symbol(MaxiCodeEncode(&param));
        if (!symbol) return false;
        std::memset(symbolMatrices[i], 0, sizeof symbolMatrices[i]);
        for (int row = 0; row < kMaxiCodeRows; ++row) {
            // MaxiCode rows are offset like a honeycomb and alternate between 30 and 29 modules.
            const int columns = (row % 2 == 0) ? 30 : 29;
            for (int c = 0; c < columns; ++c)
                if (symbol.get()[MaxiCodeModuleIndex(row, c)] == 1)
                    symbolMatrices[i][row][c / 8] |= uint8_t(1u << (c % 8));
        }
        symbolSides[i] = 33;
        offset += length;
    }
    // The symbol has a fixed printed size, so no cell size enters. Both forms give 800 by 777 for
    // one symbol; two side by side with a gap of 8 are 1500 + 50 + 200 = 1750 wide.
    const int count = symbolCount, gap = maxiCodeData.jointSpace;
    int width, height;
    if (maxiCodeData.jointVertically) {
        width = 800;
        height = int((count - 1) * 25 * gap + 733.3326 * count + 44);
    } else {
        width = 750 * count + 50 + (count - 1) * 25 * gap;
        height = 777;
    }
    SetExtent(width, height);
    return true;
}

}  // namespace ngxcore
