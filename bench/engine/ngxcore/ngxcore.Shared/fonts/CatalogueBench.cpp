// Building the font catalogue from the system's fonts next to fontconfig's own
// listing of the same fonts; the ratio is what start-up pays on top.
//
// Both sides are measured in the same states:
// - warm: fontconfig's configuration stays loaded between repetitions, as it
//   does within one process (ours also keeps its records cache on disk);
// - start: fontconfig is shut down before each repetition, so its
//   configuration and cache files are read again, as at the start of a
//   process; each side's cache on disk is there, as after any earlier start;
// - first start: a start with no records cache of ours, so every font file is
//   read (and the cache written). fontconfig's cache stays: without it
//   fontconfig itself reads every font file, far slower than either.
// Every catalogue built is checked against one built by reading every file,
// and every listing against the first one.
#include "fonts/NxFontFamilies.h"
#include "fonts/NxSystemFontsFC.h"

#include <benchmark/benchmark.h>
#include <fontconfig/fontconfig.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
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

int g_listed = 0;        // faces in the first listing
std::string g_expected;  // the catalogue read from every file
std::string g_cacheHome;

// Every value the catalogue holds of every system family, in list order.
std::string Describe(const ngxcore::NxFontFamilies& catalogue) {
    std::ostringstream out;
    for (const auto& f : catalogue.m_listSystem) {
        out << f->m_strFamilyName << '|' << f->m_strLocalName.size() << '\n';
        for (const auto& [lang, name] : f->m_mapLocalNames) out << lang << ':' << name.size() << ' ';
        for (const auto& [style, path] : f->m_mapFilePath)
            out << style << ' ' << path << ' ' << f->m_mapFaceIndex.at(style) << ' '
                << f->m_mapFsSelection.at(style) << ' ' << f->m_mapWeight.at(style) << ' '
                << f->m_mapPitch.at(style) << ' ' << f->m_mapPostScriptName.at(style).size() << ' '
                << f->m_mapUnicodeRange1.at(style) << ' ' << f->m_mapUnicodeRange2.at(style) << ' '
                << f->m_mapUnicodeRange3.at(style) << ' ' << f->m_mapUnicodeRange4.at(style) << ' '
                << f->m_mapCodePageRange1.at(style) << ' ' << f->m_mapCodePageRange2.at(style) << '\n';
        // The names themselves, unit by unit: a wrong name of the right length
        // must not pass.
        for (char16_t c : f->m_strLocalName) out << int(c) << ',';
        for (const auto& [lang, name] : f->m_mapLocalNames)
            for (char16_t c : name) out << int(c) << ',';
        out << '\n';
    }
    return out.str();
}

void CheckListing(benchmark::State& state, int n) {
    if (n == 0 || n != g_listed) state.SkipWithError("the listing differs from the first one");
}

// Neither the check nor the teardown is timed: the catalogue lives as long
// as the process, and the check fills tables a start leaves unfilled.
void LoadCatalogue(benchmark::State& state, bool timed = true) {
    auto catalogue = std::make_unique<ngxcore::NxFontFamilies>();
    catalogue->Load("/nonexistent-font-folder", "");
    if (timed) state.PauseTiming();
    if (catalogue->m_listSystem.empty() || Describe(*catalogue) != g_expected)
        state.SkipWithError("the catalogue differs from the one read from every file");
    catalogue.reset();
    if (timed) state.ResumeTiming();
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

// What a new process has not read yet: fontconfig's configuration and its
// cache files, which the next FcInit reads again.
void DropFontconfig() {
    FcFini();
}

void BM_FcFontList(benchmark::State& state) {
    FcInit();
    for (auto _ : state) CheckListing(state, ListFonts());
}

void BM_FcFontListStart(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        DropFontconfig();
        state.ResumeTiming();
        FcInit();
        CheckListing(state, ListFonts());
    }
}

void BM_CatalogueWarm(benchmark::State& state) {
    UseCache(true);
    LoadCatalogue(state, false);
    for (auto _ : state) LoadCatalogue(state);
}

void BM_CatalogueStart(benchmark::State& state) {
    UseCache(true);
    LoadCatalogue(state, false);
    for (auto _ : state) {
        state.PauseTiming();
        DropFontconfig();
        state.ResumeTiming();
        LoadCatalogue(state);
    }
}

void BM_CatalogueFirstStart(benchmark::State& state) {
    UseCache(true);
    for (auto _ : state) {
        state.PauseTiming();
        DropFontconfig();
        DropCache();
        state.ResumeTiming();
        LoadCatalogue(state);
    }
}

// fontconfig loaded, no records cache of ours: every font file read each
// time; the state the catalogue's first start leaves fontconfig in.
void BM_CatalogueNoOwnCache(benchmark::State& state) {
    UseCache(true);
    for (auto _ : state) {
        state.PauseTiming();
        DropCache();
        state.ResumeTiming();
        LoadCatalogue(state);
    }
}

BENCHMARK(BM_FcFontList)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FcFontListStart)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CatalogueWarm)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CatalogueStart)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CatalogueFirstStart)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CatalogueNoOwnCache)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    char folder[] = "/tmp/nuvex-bench-fonts-XXXXXX";
    if (!mkdtemp(folder)) return 1;
    g_cacheHome = folder;
    ngxcore::InstallSystemFontSource();
    FcInit();
    g_listed = ListFonts();
    {
        // No cache folder at all: every font read from its file.
        UseCache(false);
        ngxcore::NxFontFamilies catalogue;
        catalogue.Load("/nonexistent-font-folder", "");
        g_expected = Describe(catalogue);
    }
    const int rc = nuvexbench::RunAgainstPeers(
        argc, argv,
        {{"BM_CatalogueWarm", "BM_FcFontList", "warm catalogue / FcFontList"},
         {"BM_CatalogueStart", "BM_FcFontListStart", "cold catalogue (process start) / FcInit + FcFontList"},
         {"BM_CatalogueFirstStart", "BM_FcFontListStart",
          "cold catalogue, first start without its cache / FcInit + FcFontList"},
         {"BM_CatalogueNoOwnCache", "BM_FcFontList", "catalogue without its cache / FcFontList"}});
    std::filesystem::remove_all(g_cacheHome);
    return rc;
}
