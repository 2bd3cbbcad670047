// Mode segmentation of the data of one symbol and the choice of its version.
#include <algorithm>
#include <cstring>

#include "barcode/qr/QrState.h"
#include "barcode/qr/QrTables.h"

namespace ngxcore {

namespace {

bool IsKanjiPair(uint8_t first, uint8_t second) {
    // Lead 0xEB is accepted up to 0xEBBF, the last pair that convknj can pack into 13 bits: 0x2A *
    // 0xC0 + 0x7F = 8191.
    const bool lead = (first >= 0x81 && first <= 0x9F) || (first >= 0xE0 && first <= 0xEA) ||
                      (first == 0xEB && second <= 0xBF);
    return lead && second >= 0x40 && second <= 0xFC && second != 0x7F;
}

// A lead byte at the very end of the input has no second byte and falls to byte mode. GS1 data is
// never given kanji mode.
uint8_t chk_mode(const uint8_t* input, int pos, int length, bool gs1) {
    const uint8_t c = input[pos];
    if (c >= '0' && c <= '9') return kQrNumeric;
    if (c >= 0x20 && c <= 0x5A) return antble[c - 0x20] ? kQrAlnum : kQrByte;
    if (!gs1 && pos + 1 < length && IsKanjiPair(c, input[pos + 1])) return kQrKanji;
    return kQrByte;
}

// n counts bytes, so two of them make one kanji of 13 bits. The result has to equal what the conv
// functions write, because versions are chosen from it: 7 digits are 2 * 10 bits plus numrem[1].
int DataBits(int mode, int n) {
    switch (mode) {
        case kQrNumeric:
            return 10 * (n / 3) + numrem[n % 3];
        case kQrAlnum:
            return 11 * (n / 2) + 6 * (n % 2);
        case kQrByte:
            return 8 * n;
        case kQrKanji:
            return 13 * ((n + 1) / 2);
        default:
            return 0;
    }
}

// Mode indicator plus count indicator of a mode at the working version.
int bit_indicator(int model, int mode, int version) {
    return getModeBitLen(model, version) + getNumcharBitLen(model, mode, version);
}

int bit_calc(int model, int mode, int n, int version) {
    return bit_indicator(model, mode, version) + DataBits(mode, n);
}

// The narrowest mode that can hold both runs. std::max works because the mode values rise from
// numeric over alphanumeric to byte; kanji mixed with another mode becomes byte.
uint8_t gouseiMode(uint8_t a, uint8_t b) {
    if (a == b) return a;
    if (a == kQrKanji || b == kQrKanji) return kQrByte;
    return std::max(a, b);
}

// The segment window of one pass: S0..S3 in st.tQRmode, emitted segments
// through st.qrdp.
class Segmenter {
public:
    Segmenter(qrstate& st, QrSegments& out, int version) : st_(st), out_(out), version_(version) {}

    // One pass over the data with the header lengths of version_. Characters are copied to cdata
    // without gaps, which lets neighbouring segments merge by adding their counts. The pass stops
    // early at the character, copy or segment limit, so the result can be lower than the number of
    // characters in the input.
    int Run(const uint8_t* input, int length) {
        st_.Blksu = 0;
        st_.tQRcount = 0;
        st_.qrdp = out_.data();
        int pos = 0;
        int copied = 0;
        int chars = 0;
        auto& w = st_.tQRmode;
        while (pos < length && chars < kQrMaxCharacters && st_.Blksu < kQrMaxSegments) {
            const uint8_t mode = chk_mode(input, pos, length, st_.bGS1);
            const int n = c_byte[mode];
            if (copied + n > kQrCopyBytes) break;
            std::memcpy(st_.cdata.data() + copied, input + pos, n);
            const uint8_t* at = st_.cdata.data() + copied;
            // A run of one mode stays open with count 0; save_d_inf sets its length when the mode
            // changes.
            if (st_.tQRcount == 0) {
                w[0] = {mode, 0, at};
                st_.tQRcount = 1;
            } else if (mode != w[st_.tQRcount - 1].mode) {
                save_d_inf(mode, at);
                // Three closed segments and the open one fill the four slots; eval_L3 frees one
                // before the next change of mode.
                if (st_.tQRcount == 4) eval_L3();
            }
            copied += n;
            pos += n;
            ++chars;
        }
        if (st_.tQRcount > 0) {
            // The end marker closes the last run and leaves two to four entries; their number
            // picks the evaluation that emits what is pending.
            save_d_inf(kQrEnd, st_.cdata.data() + copied);
            if (st_.tQRcount == 4)
                eval_L3();
            else if (st_.tQRcount == 3)
                eval_L2();
            else
                eval_L1();
        }
        st_.tQRcount = 0;
        return chars;
    }

private:
    int Cost(const qrdata& s) const { return bit_calc(st_.modelNo, s.mode, s.count, version_); }
    int Cost(uint8_t mode, int n) const { return bit_calc(st_.modelNo, mode, n, version_); }

    // Closes the newest pending segment at `at` and opens one of `mode` there.
    void save_d_inf(uint8_t mode, const uint8_t* at) {
        qrdata& newest = st_.tQRmode[st_.tQRcount - 1];
        newest.count = static_cast<int32_t>(at - newest.data);
        st_.tQRmode[st_.tQRcount++] = {mode, 0, at};
    }

    void Emit(const qrdata& s) {
        // Past the array only the count grows, so the caller sees the overflow.
        if (st_.Blksu < kQrMaxSegments) *st_.qrdp++ = s;
        ++st_.Blksu;
    }

    static void data_copy(qrdata& to, const qrdata& from) { to = from; }

    void tQRmode0_decide() {
        Emit(st_.tQRmode[0]);
        for (int i = 1; i < st_.tQRcount; ++i) data_copy(st_.tQRmode[i - 1], st_.tQRmode[i]);
        --st_.tQRcount;
    }

    // Emits the oldest pending segment when the end marker follows it.
    void eval_L1() {
        if (st_.tQRcount >= 2 && st_.tQRmode[1].mode == kQrEnd) tQRmode0_decide();
    }

    // S0 := S0 + S(i) over both, window shifts from i + 1.
    void Merge(int first, uint8_t mode) {
        auto& w = st_.tQRmode;
        w[first].mode = mode;
        // The first segment keeps its data pointer. Counts are in bytes, so the sum also holds for
        // mixed modes.
        w[first].count += w[first + 1].count;
        for (int i = first + 2; i < st_.tQRcount; ++i) data_copy(w[i - 1], w[i]);
        --st_.tQRcount;
    }

    // Takes one step on the closed segments S0 to S2, while S3 is the open run or the end marker.
    // cb, cl and ci are the bits of S0+S1, S1+S2 and all three joined. For "A1B" at version index
    // 0 of Model 2, the parts cost 19 + 18 + 19 = 56, cb and cl are 24 and ci is 30, so S0 and S1
    // merge here and eval_L2 then adds S2, as 30 <= 24 + 19.
    void eval_L3() {
        auto& w = st_.tQRmode;
        const int c0 = Cost(w[0]);
        const int c1 = Cost(w[1]);
        const int c2 = Cost(w[2]);
        const uint8_t b = gouseiMode(w[0].mode, w[1].mode);
        const int cb = Cost(b, w[0].count + w[1].count);
        const uint8_t l = gouseiMode(w[1].mode, w[2].mode);
        const int cl = Cost(l, w[1].count + w[2].count);
        const uint8_t i = gouseiMode(b, l);
        const int ci = Cost(i, w[0].count + w[1].count + w[2].count);
        const bool pays12 = cl < c1 + c2;

        enum { kMerge01, kMerge12, kEmit0 } action;
        bool mergeAll = false;
        bool merge01 = false;
        // When joining all three costs more than S0+S1 with S2 apart, only the first pair is still
        // in question. Otherwise the full join is weighed against S0 beside S1 and S2, these two
        // joined if that pays.
        if (ci > cb + c2)
            merge01 = pays12 ? cb + c2 <= cl + c0 : cb <= c0 + c1;
        else
            mergeAll = pays12 ? ci <= cl + c0 : ci <= c0 + c1 + c2;
        // A full join is reached in steps, one pair now and the rest in later evaluations. When S0
        // forces byte mode but S1 to S3 come to alphanumeric, S1 and S2 merge first, so that S3
        // can still join them in the denser mode.
        if (mergeAll)
            action =
                (i == kQrByte && cl <= c1 + c2 && std::max(l, w[3].mode) == kQrAlnum) ? kMerge12 : kMerge01;
        else if (merge01)
            action = kMerge01;
        else
            action = (l == kQrByte || cl > c1 + c2) ? kEmit0 : kMerge12;

        switch (action) {
            case kMerge01:
                Merge(0, b);
                break;
            case kMerge12:
                Merge(1, l);
                break;
            case kEmit0:
                tQRmode0_decide();
                break;
        }
        // Every action removed one entry, so w[2] is now the former S3.
        if (w[2].mode == kQrEnd) eval_L2();
    }

    // Only with the end marker right after S1.
    void eval_L2() {
        auto& w = st_.tQRmode;
        const uint8_t m = gouseiMode(w[0].mode, w[1].mode);
        // A tie merges. Two digits and two byte characters at version index 0 of Model 2 cost 21 +
        // 28 = 49 bits apart and 12 + 32 = 44 as bytes, so they become one segment.
        if (Cost(m, w[0].count + w[1].count) <= Cost(w[0]) + Cost(w[1])) {
            Merge(0, m);
            tQRmode0_decide();
        } else {
            tQRmode0_decide();
            tQRmode0_decide();
        }
        st_.tQRcount = 0;
    }

    qrstate& st_;
    QrSegments& out_;
    int version_;
};

int HeaderBits(const qrstate& st) {
    if (st.modelNo == kQrMicro) return 0;
    int bits = 0;
    if (st.modelNo == kQrModel1)
        bits += 4;
    else if (st.bGS1)
        bits += 4;
    // A 4-bit mode, joint_data and parity: 4 + 8 + 8.
    if (st.Jmode) bits += 20;
    return bits;
}

}  // namespace

int QrStreamBits(const qrstate& st, int count, const qrdata* segments, int version) {
    int bits = HeaderBits(st);
    for (int k = 0; k < count; ++k)
        bits += bit_calc(st.modelNo, segments[k].mode, segments[k].count, version);
    return bits;
}

int getversion12(const qrstate& st, int count, const qrdata* segments, int level) {
    if (level < 0 || level > 3 || (st.modelNo != kQrModel1 && st.modelNo != kQrModel2)) return -1;
    const int last = kQrLastVersion[st.modelNo];
    // Each range of count indicator lengths is tried with its own lengths, so
    // the version found always holds the stream written with them.
    constexpr int kRangeStart[3] = {0, 9, 26};
    constexpr int kRangeEnd[3] = {8, 25, 39};
    for (int r = 0; r < 3 && kRangeStart[r] <= last; ++r) {
        // A partly used byte counts as a whole one: 41 bits need 6 code words.
        const int bytes = (QrStreamBits(st, count, segments, kRangeStart[r]) + 7) / 8;
        for (int v = kRangeStart[r]; v <= std::min(kRangeEnd[r], last); ++v)
            if (vinfo(st.modelNo, v).data[level] >= bytes) return v;
    }
    return -1;
}

int getversionMicro(int count, const qrdata* segments, int level) {
    if (level < 0 || level > 3) return -1;
    int s = 0;
    uint8_t highest = kQrNumeric;
    for (int k = 0; k < count; ++k) {
        // Summed with the count lengths of version index 0 and no mode bits. A step up adds one
        // mode bit and one count bit to a segment, hence the 2, 4 and 6 per segment below.
        s += getNumcharBitLen(kQrMicro, segments[k].mode, 0) + DataBits(segments[k].mode, segments[k].count);
        highest = std::max(highest, segments[k].mode);
    }
    // The index also limits the modes: 0 takes digits, 1 adds alphanumeric, 2 and 3 take byte and
    // kanji too.
    if (s <= micro_nbit[0][level] && highest == kQrNumeric) return 0;
    if (s + 2 * count <= micro_nbit[1][level] && highest <= kQrAlnum) return 1;
    if (s + 4 * count <= micro_nbit[2][level]) return 2;
    if (s + 6 * count <= micro_nbit[3][level]) return 3;
    return -1;
}

int auto_conv(qrstate& st, QrSegments& segments, const uint8_t* input, int length) {
    const bool micro = st.modelNo == kQrMicro;
    int working = micro ? 1 : 0;
    int examined = 0;
    // Set before the checks, so a rejected request also reads as nothing fits.
    st.Cver = -1;
    if (!input || length <= 0 || st.modelNo < kQrModel1 || st.modelNo > kQrMicro) {
        st.Blksu = 0;
        return 0;
    }
    // The best segments depend on the version's count lengths, and the version on the segments, so
    // both are worked out again until they agree, at most four times. Each pass rewrites cdata and
    // segments.
    for (int pass = 0; pass < 4; ++pass) {
        examined = Segmenter(st, segments, working).Run(input, length);
        const int count = std::min<int>(st.Blksu, kQrMaxSegments);
        if (micro) {
            int v = getversionMicro(count, segments.data(), st.Clvl);
            // Cver keeps the -1 while v moves on to 3: when nothing fits, one more pass is made
            // with the lengths of index 3 before giving up.
            st.Cver = v;
            if (v < 0 && working != 3)
                v = 3;
            else if (v == working || v < 0)
                break;
            working = v;
        } else {
            const int v = getversion12(st, count, segments.data(), st.Clvl);
            st.Cver = v;
            // Done when the working version's count lengths are those of v's range or of a higher
            // one; -1 also stops here through v < 9. A first pass that finds 12 while working is 0
            // is repeated at 12.
            if (v < 9 || (v <= 25 && working >= 9) || (v > 25 && working > 25)) break;
            working = v;
        }
    }
    return examined;
}

}  // namespace ngxcore
