/*
 * Checks the Reed-Solomon encoder against known check words, against the algebra that defines the
 * code, and against input it has to refuse. The algebraic test needs no reference data: data
 * followed by its check words, read as a polynomial, must be zero at each root of the generator,
 * which Evaluate works out with the encoder's own field.
 */
#include "barcode/common/ReedSolomonEncoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

using ngxcore::GaloisField;
using ngxcore::ReedSolomonEncoder;

namespace {

// Value at x of the code word data||check, highest order first.
int Evaluate(const GaloisField& f, const std::vector<int>& word, int x) {
    // Horner's rule, with XOR as the field's addition. For the word {1, 0, 2} at x = 2, v runs 1,
    // 2, 4 ^ 2 = 6.
    int v = 0;
    for (int c : word) v = f.Multiply(v, x) ^ c;
    return v;
}

}  // namespace

TEST(ReedSolomonEncoder, ReproducesPublishedCheckWords) {
    struct Case {
        const char* name;
        int bits;
        unsigned poly;
        int firstRoot;
        std::vector<int> data;
        std::vector<int> check;
    };
    const Case cases[] = {
        // QR Code 1-M, "01234567"
        {"qr",
         8,
         0x11D,
         0,
         {0x10, 0x20, 0x0C, 0x56, 0x61, 0x80, 0xEC, 0x11, 0xEC, 0x11, 0xEC, 0x11, 0xEC, 0x11, 0xEC, 0x11},
         {0xA5, 0x24, 0xD4, 0xC1, 0xED, 0x36, 0xC7, 0x87, 0x2C, 0x55}},
        // Data Matrix 10x10, "123456"
        {"datamatrix", 8, 0x12D, 1, {142, 164, 186}, {114, 25, 5, 88, 102}},
    };
    for (const Case& c : cases) {
        ReedSolomonEncoder rs(c.bits, c.poly, c.firstRoot);
        std::vector<int> check;
        ASSERT_TRUE(rs.Encode(c.data, static_cast<int>(c.check.size()), check)) << c.name;
        EXPECT_EQ(check, c.check) << c.name;

        // The pointer overload writes into a buffer the caller has already sized, while the vector
        // overload sizes check itself; both must give the same words.
        const std::vector<uint8_t> bytes(c.data.begin(), c.data.end());
        std::vector<uint8_t> byteCheck(c.check.size());
        ASSERT_TRUE(rs.Encode(bytes.data(), static_cast<int>(bytes.size()),
                              static_cast<int>(byteCheck.size()), byteCheck.data()));
        EXPECT_EQ(std::vector<int>(byteCheck.begin(), byteCheck.end()), c.check) << c.name;
    }
}

TEST(ReedSolomonEncoder, CodeWordsVanishAtGeneratorRootsInEveryField) {
    struct Field {
        int bits;
        unsigned poly;
        int firstRoot;
    };
    const Field fields[] = {{4, 0x13, 1},  {6, 0x43, 1},   {8, 0x11D, 0},
                            {8, 0x12D, 1}, {10, 0x409, 1}, {12, 0x1069, 1}};
    std::mt19937 rng(7);
    for (const Field& fd : fields) {
        ReedSolomonEncoder rs(fd.bits, fd.poly, fd.firstRoot);
        ASSERT_TRUE(rs.Field().Valid()) << fd.poly;
        const int size = rs.Field().Size();
        for (int ec : {1, 5, 10}) {
            // A code word holds at most size - 1 words, check words included. GF(16) with ec = 10
            // therefore leaves 15 - 10 = 5 data words, while the larger fields use the full 20.
            const int n = std::min(size - 1 - ec, 20);
            std::vector<int> data(n);
            for (int& d : data) d = static_cast<int>(rng() % size);
            std::vector<int> check;
            ASSERT_TRUE(rs.Encode(data, ec, check));
            ASSERT_EQ(check.size(), static_cast<size_t>(ec));
            std::vector<int> word = data;
            word.insert(word.end(), check.begin(), check.end());
            // The roots are consecutive powers starting at firstRoot, so a field with firstRoot 1
            // and ec 5 is tested at exponents 1 to 5.
            for (int i = 0; i < ec; ++i)
                EXPECT_EQ(Evaluate(rs.Field(), word, rs.Field().Exp(fd.firstRoot + i)), 0)
                    << "poly " << fd.poly << " ec " << ec << " root " << i;
        }
    }
}

TEST(ReedSolomonEncoder, RefusesWhatTheFieldCannotHold) {
    // x does not generate GF(256) under 0x11B, so no field is built on it.
    EXPECT_FALSE(GaloisField(8, 0x11B).Valid());
    EXPECT_FALSE(GaloisField(8, 0x1D).Valid());  // no x^8 term
    ReedSolomonEncoder bad(8, 0x11B);
    std::vector<int> check{42};
    EXPECT_FALSE(bad.Encode({1, 2, 3}, 2, check));
    // A refused call leaves the caller's vector as it was.
    EXPECT_EQ(check, std::vector<int>{42});

    ReedSolomonEncoder gf16(4, 0x13, 1);
    EXPECT_FALSE(gf16.Encode(std::vector<int>(10, 1), 6, check));  // 16 words > 15
    // Nine data words and six check words make exactly 15, the longest code word GF(16) allows.
    EXPECT_TRUE(gf16.Encode(std::vector<int>(9, 1), 6, check));
    EXPECT_FALSE(gf16.Encode({1, 16}, 2, check));  // 16 is outside GF(16)
    EXPECT_FALSE(gf16.Encode({1, -1}, 2, check));
    EXPECT_FALSE(gf16.Encode({1}, -1, check));
}
