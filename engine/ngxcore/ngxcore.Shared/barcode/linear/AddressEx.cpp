/*
 * Turns a checked postcode-and-address text into the bar list of the symbol. The text becomes
 * exactly twenty character numbers, each an index into Key, and these are written between a start
 * and a stop entry with a check character after them. CheckCustomInfo, which leans on CheckZipData
 * for the postcode, has to pass first, since the encoder itself rejects no text and draws an
 * unknown character as a hyphen.
 */
#include "barcode/linear/AddressEx.h"

namespace ngxcore {

namespace {

const char ch_0[] = "0", ch_1[] = "1", ch_2[] = "2", ch_3[] = "3", ch_4[] = "4", ch_5[] = "5", ch_6[] = "6",
           ch_7[] = "7", ch_8[] = "8", ch_9[] = "9", ch__[] = "-", ch_CC1[] = "CC1", ch_CC2[] = "CC2",
           ch_CC3[] = "CC3", ch_CC4[] = "CC4", ch_CC5[] = "CC5", ch_CC6[] = "CC6", ch_CC7[] = "CC7",
           ch_CC8[] = "CC8", ch_STC[] = "STC", ch_SPC[] = "SPC";

struct KeyEntry {
    const char* text;
    int textLen;
    uint8_t bars[4];
    int barCount;
};

enum : int { kHyphen = 10, kCC1 = 11, kCC4 = 14, kSTC = 19, kSPC = 20 };
constexpr int kCharacters = 20;

// Indexed by character value: 0 to 9 are the digits, then the hyphen, CC1 to CC8, start and stop.
// The check character is computed from these positions, so the order cannot change.
const KeyEntry Key[21] = {
    {ch_0, 1, {1, 4, 4}, 3},   {ch_1, 1, {1, 1, 4}, 3},   {ch_2, 1, {1, 3, 2}, 3},
    {ch_3, 1, {3, 1, 2}, 3},   {ch_4, 1, {1, 2, 3}, 3},   {ch_5, 1, {1, 4, 1}, 3},
    {ch_6, 1, {3, 2, 1}, 3},   {ch_7, 1, {2, 1, 3}, 3},   {ch_8, 1, {2, 3, 1}, 3},
    {ch_9, 1, {4, 1, 1}, 3},   {ch__, 1, {4, 1, 4}, 3},   {ch_CC1, 3, {3, 2, 4}, 3},
    {ch_CC2, 3, {3, 4, 2}, 3}, {ch_CC3, 3, {2, 3, 4}, 3}, {ch_CC4, 3, {4, 3, 2}, 3},
    {ch_CC5, 3, {2, 4, 3}, 3}, {ch_CC6, 3, {4, 2, 3}, 3}, {ch_CC7, 3, {4, 4, 1}, 3},
    {ch_CC8, 3, {1, 1, 1}, 3}, {ch_STC, 3, {1, 3}, 2},    {ch_SPC, 3, {3, 1}, 2},
};

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

}  // namespace

int CAddressEx::CheckZipData(std::string text) const {
    const size_t n = text.size();
    if (n == 3 || n == 5 || n == 7) {
        for (char c : text)
            if (!IsDigit(c)) return 0;
        return n == 7 ? 7 : 3;
    }
    // The hyphen forms are one longer than the digit forms: "123-45" gives 3 and "123-4567" gives
    // 7.
    if (n == 6 || n == 8) {
        for (size_t i = 0; i < n; ++i)
            if (i == 3 ? text[i] != '-' : !IsDigit(text[i])) return 0;
        return n == 8 ? 7 : 3;
    }
    return 0;
}

bool CAddressEx::CheckCustomInfo(std::string text) const {
    if (text.size() <= 6) return false;
    const size_t zip = text[3] == '-' ? 8 : 7;
    if (text.size() < zip || CheckZipData(text.substr(0, zip)) != 7) return false;
    for (size_t i = zip; i < text.size(); ++i)
        if (text[i] != '-' && !IsDigit(text[i]) && !IsLetter(text[i])) return false;
    return true;
}

void CAddressEx::GetCustomBarcode(tagBCDPOSTCUSTOM* custom) const {
    if (!custom) return;
    custom->nBarCount = 0;
    const int len = custom->pszAddress && custom->nAddressLen > 0 ? custom->nAddressLen : 0;
    for (int i = 0; i < len; ++i)
        if (custom->pszAddress[i] >= 'a' && custom->pszAddress[i] <= 'z') custom->pszAddress[i] -= 'a' - 'A';

    // Always filled to twenty entries: longer text is cut and shorter text is padded with CC4,
    // which keeps the symbol at 2 + 20 * 3 + 3 + 2 = 67 bars.
    int chars[kCharacters];
    int count = 0;
    for (int i = 0; i < len && count < kCharacters; ++i) {
        const char c = custom->pszAddress[i];
        if (c >= 'A' && c <= 'Z') {
            // A letter takes two entries, a shift and a digit: 'K' has offset 10 and gives CC2
            // then 0, 'Z' gives CC3 then 5. If only one entry is left, the digit is dropped.
            const int offset = c - 'A';
            chars[count++] = kCC1 + offset / 10;
            if (count < kCharacters) chars[count++] = offset % 10;
        } else {
            chars[count++] = c == '-' ? kHyphen : IsDigit(c) ? c - '0' : kHyphen;
        }
    }
    while (count < kCharacters) chars[count++] = kCC4;

    if (!custom->pbyBars) return;
    int bars = 0;
    // Each write replaces one nibble and keeps the other, so the buffer needs no clearing; the low
    // nibble of the 34th byte keeps its old value.
    auto put = [&](const KeyEntry& k) {
        for (int b = 0; b < k.barCount; ++b, ++bars) {
            uint8_t& byte = custom->pbyBars[bars / 2];
            byte = bars % 2 ? static_cast<uint8_t>((byte & 0xF0) | k.bars[b])
                            : static_cast<uint8_t>((byte & 0x0F) | (k.bars[b] << 4));
        }
    };
    put(Key[kSTC]);
    int sum = 0;
    for (int v : chars) {
        put(Key[v]);
        sum += v;
    }
    // Brings the sum of the twenty values, padding included, to a multiple of 19: a sum of 100
    // leaves 5 and gives 14. The outer modulo turns 19 into 0, so start and stop are never chosen.
    put(Key[(19 - sum % 19) % 19]);
    put(Key[kSPC]);
    custom->nBarCount = bars;
}

}  // namespace ngxcore
