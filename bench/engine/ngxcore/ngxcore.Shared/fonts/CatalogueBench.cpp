// Building the font catalogue from the system's fonts next to fontconfig's own
// listing of the same fonts; the ratio is what start-up pays on top.
#include "fonts/NxFontFamilies.h"
#include "fonts/NxSystemFontsFC.h"

#include <benchmark/benchmark.h>
#include <fontconfig/fontconfig.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "PeerComparison.h"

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

// The catalogue keeps what it reads of each font file in a cache under
// $XDG_CACHE_HOME; the benchmark gives it a folder of its own.
std::string g_cacheHome;

void LoadCatalogue() {
    ngxcore::NxFontFamilies catalogue;
    catalogue.Load("/nonexistent-font-folder", "");
    benchmark::DoNotOptimize(catalogue.m_listSystem.size());
}

void UseCache(bool on) {
    if (on)
        setenv("XDG_CACHE_HOME", g_cacheHome.c_str(), 1);
    else
        setenv("XDG_CACHE_HOME", "relative-so-ignored", 1);
    // Without an absolute cache folder the catalogue falls back to $HOME.
    static const std::string home = getenv("HOME") ? getenv("HOME") : "";
    if (on && !home.empty())
        setenv("HOME", home.c_str(), 1);
    else
        unsetenv("HOME");
}

void DropCache() {
    std::filesystem::remove(g_cacheHome + "/nuvex/font-records.cache");
}

// A start with every font read from its file and the cache written.
void BM_CatalogueCold(benchmark::State& state) {
    UseCache(true);
    for (auto _ : state) {
        state.PauseTiming();
        DropCache();
        state.ResumeTiming();
        LoadCatalogue();
    }
}

// A start with the cache of an earlier one and unchanged fonts.
void BM_CatalogueWarm(benchmark::State& state) {
    UseCache(true);
    LoadCatalogue();
    for (auto _ : state) LoadCatalogue();
}

// No cache folder at all: every font read from its file, nothing written.
void BM_CatalogueNoCache(benchmark::State& state) {
    UseCache(false);
    for (auto _ : state) LoadCatalogue();
    UseCache(true);
}

BENCHMARK(BM_FcFontList)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CatalogueCold)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CatalogueWarm)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CatalogueNoCache)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    char folder[] = "/tmp/nuvex-bench-fonts-XXXXXX";
    if (!mkdtemp(folder)) return 1;
    g_cacheHome = folder;
    ngxcore::InstallSystemFontSource();
    const int rc = nuvexbench::RunAgainstPeers(
        argc, argv,
        {{"BM_CatalogueWarm", "BM_FcFontList", "warm catalogue / FcFontList"},
         {"BM_CatalogueCold", "BM_FcFontList", "cold catalogue / FcFontList"},
         {"BM_CatalogueCold", "BM_CatalogueNoCache", "cold catalogue / catalogue without a cache"}});
    std::filesystem::remove_all(g_cacheHome);
    return rc;
}
