/*
 * Splits data over a set of Macro PDF417 symbols and writes the control block that identifies each
 * one. PdfStructureAppendSetup compacts the file id and most optional fields once into the shared
 * work area, then walks the data and records a start and length per symbol. PdfAppendControlBlock
 * later replays those fields into a symbol's codeword list. PdfControlBlockSize must predict
 * exactly what it appends, because the room left for data is worked out from that size.
 */
#include <cstring>
#include <ctime>

#include "barcode/pdf417/Pdf417Work.h"

namespace {

constexpr int16_t kMacroTerminator = 922;
constexpr int16_t kMacroOptionalField = 923;
constexpr int16_t kMacroControlBlock = 928;

int Fail(Pdf417Param* param, int64_t code) {
    param->errorCode = code;
    return -1;
}

bool Empty(const char* text) {
    return !text || !*text;
}

// Text-compacts a whole string from Alpha onto list; 25000 when a character
// cannot be text-encoded.
int AppendText(Pdf417Param* param, const char* text, CodewordList& list) {
    const size_t len = std::strlen(text);
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(text);
    // The whole string is checked before encoding starts, so a bad character leaves list
    // untouched.
    for (size_t i = 0; i < len; ++i)
        if (!PdfIsText(bytes[i])) return Fail(param, kPdfBadSetting);
    PdfSource src;
    src.data = bytes;
    src.length = static_cast<int64_t>(len);
    int sub = kTcAlpha;
    if (PdfEncodeTC(src, src.length, list, &sub) < 0) return Fail(param, kPdfNoFit);
    return 0;
}

// The last `width` decimal digits of value, numerically compacted.
void AppendNumber(uint64_t value, int width, CodewordList& list) {
    // Leading zeros are kept (123 at width 5 becomes 00123), so the codeword count depends on
    // width alone: 5 digits give 2 codewords and 10 give 4, which PdfControlBlockSize counts on.
    // The buffer limits width to 20.
    uint8_t digits[20];
    for (int i = width - 1; i >= 0; --i) {
        digits[i] = static_cast<uint8_t>('0' + value % 10);
        value /= 10;
    }
    PdfSource src;
    src.data = digits;
    src.length = width;
    PdfEncodeNC(src, width, list);
}

void StartField(PdfMacroField& field, int designator) {
    field.on = true;
    field.list.count = 0;
    field.list.Append(kMacroOptionalField);
    field.list.Append(designator);
}

// Table-driven CRC, high bit first, starting from 0 with no final inversion; a single byte 1 gives
// 0x1021.
uint16_t Crc16(const uint8_t* data, int64_t length) {
    struct Table {
        uint16_t v[256];
        Table() {
            for (int i = 0; i < 256; ++i) {
                uint16_t crc = static_cast<uint16_t>(i << 8);
                for (int b = 0; b < 8; ++b)
                    crc = static_cast<uint16_t>(crc & 0x8000 ? (crc << 1) ^ 0x1021 : crc << 1);
                v[i] = crc;
            }
        }
    };
    static const Table crcTbl;
    uint16_t crc = 0;
    for (int64_t i = 0; i < length; ++i)
        crc = static_cast<uint16_t>((crc << 8) ^ crcTbl.v[((crc >> 8) ^ data[i]) & 0xFF]);
    return crc;
}

// Bytes of src from its read position that the compaction fits into a symbol
// whose list has room codewords after the length descriptor place.
int64_t MeasureShare(const PdfSource& whole, int room) {
    // Works on a copy, so the caller's read position stays put. The list is mostly just counted
    // up, and the text and single-byte branches write no real codewords.
    PdfSource src = whole;
    CodewordList list;
    list.count = 1;
    list.capacity = static_cast<int16_t>(room);
    int mode = kPdfModeText;
    int sub = kTcAlpha;
    int64_t len = 0;
    const int64_t begin = src.pos;
    while (int next = PdfAnalyze(src, list, mode, &len)) {
        if (next == kPdfModeText) {
            if (mode != kPdfModeText) {
                if (!list.Append(kPdfTextLatch)) break;
                sub = kTcAlpha;
            }
            mode = kPdfModeText;
            // Text packs two values into a codeword, so 10 free codewords hold 20 values. A
            // character may need several values and is taken whole or not at all.
            const int64_t maxValues = 2 * static_cast<int64_t>(list.capacity - list.count);
            int64_t values = 0, taken = 0;
            const int64_t end = src.pos + len;
            for (int64_t i = src.pos; i < end; ++i) {
                const TcStep step = changeTcChar(src.data[i], sub, src.length, src.data, i + 1, end - i - 1);
                if (values + step.count > maxValues) break;
                values += step.count;
                sub = step.subMode;
                ++taken;
            }
            // An odd count is padded up to a full codeword: 5 values take 3.
            list.count = static_cast<int16_t>(list.count + (values + 1) / 2);
            // The pad value acts as a latch to Alpha when read in Punct, so the tracked submode
            // has to follow it.
            if ((values & 1) && sub == kTcPunct) sub = kTcAlpha;
            src.pos += taken;
            if (taken < len) break;
        } else if (next == kPdfModeNumeric) {
            if (mode != kPdfModeNumeric && !list.Append(kPdfNumericLatch)) break;
            if (PdfEncodeNC(src, len, list) < 0) break;
            mode = kPdfModeNumeric;
        } else if (mode == kPdfModeText && len == 1) {
            // A lone byte inside text costs a shift codeword plus the byte itself; the shift
            // covers one byte only, so mode and sub stay as they are.
            if (list.capacity - list.count < 2) break;
            list.count = static_cast<int16_t>(list.count + 2);
            ++src.pos;
        } else {
            if (!list.Append(kPdfByteLatch)) break;
            if (PdfEncodeBC(src, len, list) < 0) break;
            mode = kPdfModeByte;
        }
    }
    return src.pos - begin;
}

// Whether the encoder's own compaction fits length bytes at whole.pos into room.
bool ShareFits(const PdfSource& whole, int64_t length, int room) {
    // The source ends exactly at the cut, so the compaction cannot look at the bytes behind it as
    // MeasureShare does.
    PdfSource src;
    src.data = whole.data + whole.pos;
    src.length = length;
    CodewordList list;
    list.count = 1;
    list.capacity = static_cast<int16_t>(room);
    return PdfCompact(src, list, kPdfModeText) == 0;
}

}  // namespace

// The fixed 1 is the text latch of a symbol that has a successor or the terminator of the last
// one; a symbol never has both. The 5 adds a segment count field of 2 marker codewords and 2 for
// its digits. The 6 and 4 are built the same way from 10 and 5 digits.
int PdfControlBlockSize(const Pdf417Work& w, int64_t index) {
    int size = (w.segmentCount.on ? 5 : 1) + w.head.count;
    if (index == 0) {
        if (w.fileName.on) size += w.fileName.list.count;
        if (w.timeStamp.on) size += 6;
        if (w.sender.on) size += w.sender.list.count;
        if (w.addressee.on) size += w.addressee.list.count;
        if (w.fileSize.on) size += 6;
        if (w.checksum.on) size += 4;
    }
    return size;
}

bool PdfAppendControlBlock(const Pdf417Work& w, int64_t index, int64_t count, CodewordList& list) {
    bool ok = true;
    auto add = [&](const CodewordList& from, int first) {
        for (int i = first; i < from.count; ++i) ok = list.Append(from.values[i]) && ok;
    };
    if (index + 1 < count) ok = list.Append(kPdfTextLatch);
    // The segment index is sent as five digits behind a leading 1, in base 900: index 0 gives 111,
    // 100 and index 850 gives 112, 50.
    const int64_t segment = 100000 + index;
    ok = list.Append(kMacroControlBlock) && ok;
    ok = list.Append(static_cast<int>(segment / 900)) && ok;
    ok = list.Append(static_cast<int>(segment % 900)) && ok;
    // The first three codewords of head stand for segment 0 and were just written with this
    // symbol's own index, so only the file id is copied.
    add(w.head, 3);
    if (w.segmentCount.on) {
        CodewordList field;
        field.count = 0;
        field.Append(kMacroOptionalField);
        // This field is compacted here because the symbol count is not known until setup has split
        // all the data.
        field.Append(1);
        AppendNumber(static_cast<uint64_t>(count), 5, field);
        add(field, 0);
    }
    if (index == 0) {
        for (const PdfMacroField* f :
             {&w.fileName, &w.timeStamp, &w.sender, &w.addressee, &w.fileSize, &w.checksum})
            if (f->on) add(f->list, 0);
    }
    if (index + 1 == count) ok = list.Append(kMacroTerminator) && ok;
    return ok;
}

int PdfStructureAppendSetup(Pdf417Param* param) {
    Pdf417Work& w = *param->work;
    // Clears what an earlier run on the same work area may have switched on.
    for (PdfMacroField* f :
         {&w.fileName, &w.segmentCount, &w.timeStamp, &w.sender, &w.addressee, &w.fileSize, &w.checksum})
        f->on = false;
    w.head.count = 0;
    w.head.capacity = kPdfMaxCodewords;
    w.head.Append(kMacroControlBlock);
    w.head.Append(111);
    w.head.Append(100);

    char generated[7] = {};
    const char* fileId = param->fileId;
    if (Empty(fileId)) {
        // Six letters from the clock in base 26, lowest digit first. Capitals encode directly in
        // Alpha, two per codeword, and the zeroed seventh place ends the string.
        uint64_t t = static_cast<uint64_t>(std::time(nullptr));
        for (int k = 0; k < 6; ++k) {
            generated[k] = static_cast<char>('A' + t % 26);
            t /= 26;
        }
        fileId = generated;
    }
    if (AppendText(param, fileId, w.head) < 0) return -1;

    if (!Empty(param->fileName)) {
        StartField(w.fileName, 0);
        if (AppendText(param, param->fileName, w.fileName.list) < 0) return -1;
    }
    if (param->segmentCountOn) w.segmentCount.on = true;
    if (param->timeStamp != 0) {
        StartField(w.timeStamp, 2);
        AppendNumber(static_cast<uint64_t>(param->timeStamp), 10, w.timeStamp.list);
    }
    if (!Empty(param->sender)) {
        StartField(w.sender, 3);
        if (AppendText(param, param->sender, w.sender.list) < 0) return -1;
    }
    if (!Empty(param->addressee)) {
        StartField(w.addressee, 4);
        if (AppendText(param, param->addressee, w.addressee.list) < 0) return -1;
    }
    if (param->fileSizeOn) {
        StartField(w.fileSize, 5);
        AppendNumber(static_cast<uint64_t>(param->length), 10, w.fileSize.list);
    }

    const uint8_t* bytes = static_cast<const uint8_t*>(param->data);
    const bool cca = param->prepared && param->compositeType == 1;
    if (param->checksumOn) {
        StartField(w.checksum, 6);
        // Prepared CC-A data holds int16_t codewords and its length counts those, not bytes, so no
        // byte checksum is taken and 0 is stored.
        AppendNumber(cca ? 0 : Crc16(bytes, param->length), 5, w.checksum.list);
    }

    w.symbols.clear();
    PdfSource whole;
    whole.data = bytes;
    whole.length = param->length;
    // The body runs once even for empty data, which still gets one symbol.
    do {
        const int64_t index = static_cast<int64_t>(w.symbols.size());
        if (index >= kPdfMaxSymbols) return Fail(param, kPdfTooManySymbols);
        // The optional fields must be complete by now, since symbol 0 gives up room for them;
        // later symbols carry only the head and the segment count.
        const int room = w.capacity - PdfControlBlockSize(w, index);
        if (room < 2) return Fail(param, kPdfNoRoom);
        int64_t take = 0;
        if (param->prepared) {
            if (room == 2) return Fail(param, kPdfNoFit);
            const int r = room - 2;
            // Byte compaction packs 6 bytes into 5 codewords and leftover bytes take one each: r =
            // 12 gives 2 * 6 + 2 = 14 bytes.
            take = 6 * static_cast<int64_t>(r / 5) + r % 5;
            if (take > whole.Left()) take = whole.Left();
        } else {
            take = MeasureShare(whole, room);
            // Cut off from what follows, the share's end can compact into other
            // segments than it did inside the whole data; shorten it until the
            // symbol really holds it, or the set would fail at that symbol.
            for (int tries = 0; take > 0 && !ShareFits(whole, take, room); ++tries) {
                if (tries < 16) {
                    --take;
                    continue;
                }
                // Far off: halve the distance to a length known to fit.
                int64_t lo = 0, hi = take;
                while (hi - lo > 1) {
                    const int64_t mid = lo + (hi - lo) / 2;
                    (ShareFits(whole, mid, room) ? lo : hi) = mid;
                }
                take = lo;
                break;
            }
        }
        // An empty share would never move whole.pos, and the loop would not end.
        if (take <= 0 && whole.Left() > 0) return Fail(param, kPdfNoRoom);
        w.symbols.push_back({whole.pos, take});
        whole.pos += take;
    } while (whole.Left() > 0);

    param->symbolCount = static_cast<int64_t>(w.symbols.size());
    param->symbolIndex = 0;
    // A single symbol needs no set, so the caller's macroMode is reset to plain and the symbol
    // covers all the data.
    if (param->symbolCount == 1) {
        param->macroMode = 0;
        w.symbols[0] = {0, param->length};
    }
    return 0;
}
