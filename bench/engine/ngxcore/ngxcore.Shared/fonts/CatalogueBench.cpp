// Building the font catalogue from the system's fonts next to fontconfig's own
// listing of the same fonts; the ratio is what start-up pays on top.
#include "fonts/NxFontFamilies.h"
#include "fonts/NxSystemFontsFC.h"

#include <benchmark/benchmark.h>
#include <fontconfig/fontconfig.h>

#include <chrono>
#include <cstdio>

namespace {

// The same listing the catalogue asks fontconfig for.
int ListFonts() {
    FcPattern* all = FcPatternCreate();
    FcObjectSet* os = FcObjectSetBuild(FC_FAMILY, FC_FAMILYLANG, FC_STYLE, FC_STYLELANG, FC_FULLNAME,
                                       FC_FULLNAMELANG, FC_POSTSCRIPT_NAME, FC_FILE, FC_INDEX, FC_WEIGHT,
                                       FC_SLANT, FC_SPACING, FC_LANG, FC_FONTFORMAT, FC_VARIABLE, nullptr);
    FcFontSet* set = FcFontList(nullptr, all, os);
    const int n = set ? set->nfont : 0;
    if (set) FcFontSetDestroy(set);
    FcObjectSetDestroy(os);
    FcPatternDestroy(all);
    return n;
}

void BM_FcFontList(benchmark::State& state) {
    FcInit();
    for (auto _ : state) benchmark::DoNotOptimize(ListFonts());
}

void BM_Catalogue(benchmark::State& state) {
    ngxcore::InstallSystemFontSource();
    for (auto _ : state) {
        ngxcore::NxFontFamilies catalogue;
        catalogue.Load("/nonexistent-font-folder", "");
        benchmark::DoNotOptimize(catalogue.m_listSystem.size());
    }
}

BENCHMARK(BM_FcFontList)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Catalogue)->Unit(benchmark::kMillisecond);

double Seconds(void (*fn)(), int rounds) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < rounds; ++i) fn();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / rounds;
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    const double fc = Seconds([] { ListFonts(); }, 20);
    const double ours = Seconds(
        [] {
            ngxcore::NxFontFamilies catalogue;
            catalogue.Load("/nonexistent-font-folder", "");
        },
        20);
    std::printf("catalogue / FcFontList: %.2f (%.1f ms / %.1f ms)\n", ours / fc, ours * 1e3, fc * 1e3);
    return 0;
}
