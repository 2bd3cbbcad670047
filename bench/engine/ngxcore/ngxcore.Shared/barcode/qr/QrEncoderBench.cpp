// Our QR encoder against libqrencode on the same 1,000 inputs of mixed
// content, length and level; prints ours / peer.
#include <benchmark/benchmark.h>
#include <qrencode.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "barcode/qr/QrState.h"
#include "barcode/qr/QrTables.h"

#include "PeerComparison.h"

namespace {

// Runs a fixed, seeded list of strings, each paired with an error correction level from 0 to 3,
// through two QR encoders. Ours keeps one state and one segment buffer for the whole run:
// auto_conv splits an input into segments, and qrcode then builds the symbol from them, so the two
// calls must stay in that order. The peer creates and frees a QRcode for each input.
struct Input {
    std::string data;
    int level;
};

const std::vector<Input>& Inputs() {
    static const std::vector<Input> inputs = [] {
        std::mt19937 rng(2024);
        const std::string alnum = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ $%*+-./:";
        const std::string text = "abcdefghijklmnopqrstuvwxyz ABCDEFG 0123456789,.-";
        std::vector<Input> out;
        for (int i = 0; i < 1000; ++i) {
            // Only even values of i are multiples of ten, so the inputs of up to 900 characters
            // are all digits or plain text. Even at level H they fit, as version 40 holds 1,273
            // bytes there.
            const int length = 1 + static_cast<int>(rng() % (i % 10 == 0 ? 900 : 150));
            std::string s;
            for (int k = 0; k < length; ++k) {
                switch (i % 4) {
                    case 0:
                        s += static_cast<char>('0' + rng() % 10);
                        break;
                    case 1:
                        s += alnum[rng() % alnum.size()];
                        break;
                    case 2:
                        s += text[rng() % text.size()];
                        break;
                    default:
                        // Runs of 12 alternate, letters first: k = 0 to 11 are lower-case letters,
                        // 12 to 23 digits.
                        s += (k / 12) % 2 ? static_cast<char>('0' + rng() % 10) : text[rng() % 26];
                        break;
                }
            }
            // The level is drawn from the same generator after the content, so changing how one
            // input is made shifts all inputs after it.
            out.push_back({s, static_cast<int>(rng() % 4)});
        }
        return out;
    }();
    return inputs;
}

void Ours(benchmark::State& state) {
    // Allocated once, outside the timed loop. The state carries over from one input to the next,
    // so Clvl has to be set before each encoding.
    auto st = std::make_unique<ngxcore::qrstate>();
    auto segments = std::make_unique<ngxcore::QrSegments>();
    st->modelNo = ngxcore::kQrModel2;
    for (auto _ : state) {
        for (const Input& in : Inputs()) {
            st->Clvl = in.level;
            ngxcore::auto_conv(*st, *segments, reinterpret_cast<const uint8_t*>(in.data.data()),
                               static_cast<int>(in.data.size()));
            benchmark::DoNotOptimize(ngxcore::qrcode(*st, segments->data(), 0));
        }
    }
}

void Libqrencode(benchmark::State& state) {
    // Indexed by Input::level, which the generator's % 4 keeps within 0 to 3.
    constexpr QRecLevel levels[4] = {QR_ECLEVEL_L, QR_ECLEVEL_M, QR_ECLEVEL_Q, QR_ECLEVEL_H};
    for (auto _ : state) {
        for (const Input& in : Inputs()) {
            // The call stops at the first zero byte, which is enough here because none of the four
            // content kinds produces one. Version 0 lets the library choose the symbol size, and
            // the final 1 keeps lower-case letters as they are.
            QRcode* code = QRcode_encodeString(in.data.c_str(), 0, levels[in.level], QR_MODE_8, 1);
            benchmark::DoNotOptimize(code);
            QRcode_free(code);
        }
    }
}

BENCHMARK(Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(Libqrencode)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return nuvexbench::RunAgainstPeers(argc, argv, {{"Ours", "Libqrencode", "ours / libqrencode"}});
}
