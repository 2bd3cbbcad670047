#pragma once
// Reading the codewords of PDF417 and MicroPDF417 symbols back from their
// element widths through the cluster tables, for the PDF417 tests and for
// the composite components, whose rows no reader here takes.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "barcode/pdf417/Pdf417Tables.h"

namespace pdftest {

struct Symbol {
    int elements = 0;
    int width = 0;
    std::vector<std::vector<int>> rows;  // element widths
};

namespace detail {

using Key = std::vector<int>;

inline const std::map<Key, int>& PatternMap(int cluster) {
    static std::map<Key, int> maps[3];
    if (maps[cluster].empty()) {
        const uint16_t* t = cluster == 0 ? nCluster0 : cluster == 1 ? nCluster3 : nCluster6;
        for (int cw = 0; cw < 929; ++cw) {
            const uint32_t bits = 0x10000u | t[cw];
            Key k;
            int run = 0, last = 1;
            for (int b = 16; b >= 0; --b) {
                const int m = (bits >> b) & 1;
                if (m == last) {
                    ++run;
                } else {
                    k.push_back(run);
                    run = 1;
                    last = m;
                }
            }
            k.push_back(run);
            maps[cluster][k] = cw;
        }
    }
    return maps[cluster];
}

inline int Lookup(const std::vector<int>& row, size_t at, int cluster) {
    if (at + 8 > row.size()) return -1;
    const Key k(row.begin() + static_cast<long>(at), row.begin() + static_cast<long>(at) + 8);
    const auto& m = PatternMap(cluster);
    const auto it = m.find(k);
    return it == m.end() ? -1 : it->second;
}

}  // namespace detail

// The element widths of rows of modules ('1' dark), each row from its first
// dark module to its last.
inline Symbol FromModuleRows(const std::vector<std::string>& rows) {
    Symbol s;
    for (const std::string& row : rows) {
        const size_t first = row.find('1'), last = row.rfind('1');
        std::vector<int> widths;
        for (size_t i = first; first != std::string::npos && i <= last; ++i) {
            if (i == first || row[i] != row[i - 1])
                widths.push_back(1);
            else
                ++widths.back();
        }
        s.elements = static_cast<int>(widths.size());
        s.width = first == std::string::npos ? 0 : static_cast<int>(last - first + 1);
        s.rows.push_back(std::move(widths));
    }
    return s;
}

// The codewords of a PDF417 symbol, row indicators dropped; empty when a
// pattern is unknown.
inline std::vector<int> Codewords(const Symbol& s, bool truncated = false) {
    std::vector<int> out;
    const int columns = (s.elements - (truncated ? 17 : 33)) / 8;
    for (size_t r = 0; r < s.rows.size(); ++r) {
        for (int c = 0; c < columns; ++c) {
            const int cw = detail::Lookup(s.rows[r], 16 + 8 * static_cast<size_t>(c), static_cast<int>(r % 3));
            if (cw < 0) return {};
            out.push_back(cw);
        }
    }
    return out;
}

inline std::vector<int> MicroCodewords(const Symbol& s) {
    std::vector<int> out;
    const bool centre = s.width == 17 * ((s.elements - 19) / 8) + 31 && (s.elements - 19) % 8 == 0;
    const int columns = centre ? (s.elements - 19) / 8 : (s.elements - 13) / 8;
    for (const auto& row : s.rows) {
        size_t at = 6;
        for (int c = 0; c < columns; ++c) {
            int cw = -1;
            for (int cl = 0; cl < 3 && cw < 0; ++cl) cw = detail::Lookup(row, at, cl);
            if (cw < 0) return {};
            out.push_back(cw);
            at += 8;
            if (centre && c + 1 == (columns == 3 ? 1 : 2)) at += 6;
        }
    }
    return out;
}

// The codewords of a MicroPDF417 or composite component row by row, wherever
// its row address patterns (six elements of 10 modules) stand: CC-A with
// three columns has no left one.
inline std::vector<int> RowCodewords(const Symbol& s) {
    std::vector<int> out;
    for (const auto& row : s.rows) {
        for (size_t at = 0; at + 6 <= row.size();) {
            int sum = 0;
            for (size_t k = 0; k < 8 && at + k < row.size(); ++k) sum += row[at + k];
            int cw = -1;
            for (int cl = 0; cl < 3 && cw < 0 && sum == 17; ++cl) cw = detail::Lookup(row, at, cl);
            if (cw >= 0) {
                out.push_back(cw);
                at += 8;
                continue;
            }
            int rap = 0;
            for (size_t k = 0; k < 6; ++k) rap += row[at + k];
            if (rap != 10) return {};
            at += 6;
        }
    }
    return out;
}

}  // namespace pdftest
