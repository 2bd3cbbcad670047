// Labels of N = 500, 5,000 and 20,000 objects (three rectangles to a text)
// opened and saved again through NCWNgx, against the least a program does
// with the same package: minizip reading label.xml and prop.xml, libxml2
// parsing and writing them back, minizip zipping them. The pairs print the
// ratio per N; each of ours also reports the peak memory an open adds, per
// object, measured in a child process.
#include <benchmark/benchmark.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <minizip/unzip.h>
#include <minizip/zip.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <typeinfo>
#include <vector>

#include "NCWNgx.h"
#include "ApiBenchEngine.h"
#include "NgxCoreManager.h"
#include "Object/NCWRect.h"
#include "Object/NCWText.h"
#include "PeerComparison.h"
#include "PrinterTestState.h"
#include "fonts/NxSystemFontsFC.h"
#include "printer/sheet/LaySheet.h"
#include "shapes/RectObj.h"

namespace {

const std::string& PackageFolder() {
    static const std::string dir = [] {
        std::string d = (std::filesystem::temp_directory_path() / "nuvex-bench-package-XXXXXX").string();
        return mkdtemp(d.data()) ? d : std::string();
    }();
    return dir;
}

// The label of n objects, made once per n.
const std::string& PackageLabel(int n) {
    static std::map<int, std::string> made;
    auto it = made.find(n);
    if (it != made.end()) return it->second;
    apibench::StartEngine();
    std::string path;
    if (!PackageFolder().empty()) {
        NCWNgx doc(NCWPrinter::HV_620W);
        NCWObjectManager& manager = doc.sheet().objectManager();
        bool ok = true;
        for (int i = 0; i < n && ok; ++i) {
            auto o = manager.newObject(i % 4 == 0 ? NCWObjectType::TEXT : NCWObjectType::RECT);
            if (!o) ok = false;
            if (ok && i % 4 == 0) std::dynamic_pointer_cast<NCWText>(o)->setText("text " + std::to_string(i));
            if (ok) {
                manager.add(o);
                o->moveByDistance({double(i % 100) * 150, double(i / 100) * 150});
            }
        }
        path = PackageFolder() + "/label-" + std::to_string(n) + ".ngx";
        if (!ok || doc.save(path) != NCWError::NoError) path.clear();
    }
    return made.emplace(n, path).first->second;
}

size_t PackageListedObjects(NCWNgx& doc) {
    return doc.sheet().objectManager().objectList().size();
}

void BM_OpenSave(benchmark::State& state) {
    const int n = int(state.range(0));
    const std::string& label = PackageLabel(n);
    if (label.empty()) return state.SkipWithError("no label");
    const std::string saved = PackageFolder() + "/saved-" + std::to_string(n) + ".ngx";
    NCWNgx doc(NCWPrinter::HV_620W);
    for (auto _ : state) {
        if (doc.open(label) != NCWError::NoError) return state.SkipWithError("open failed");
        if (doc.save(saved) != NCWError::NoError) return state.SkipWithError("save failed");
    }
    // The saved label holds every object again.
    NCWNgx check(NCWPrinter::HV_620W);
    if (check.open(saved) != NCWError::NoError || PackageListedObjects(check) != size_t(n))
        return state.SkipWithError("the saved label lost objects");

    // Peak memory of one open, in a child so earlier runs do not count.
    int pipeEnds[2];
    if (pipe(pipeEnds) == 0) {
        const pid_t child = fork();
        if (child == 0) {
            long pages = 0, resident = 0;
            if (FILE* f = std::fopen("/proc/self/statm", "r")) {
                if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
                std::fclose(f);
            }
            NCWNgx opened(NCWPrinter::HV_620W);
            opened.open(label);
            rusage usage{};
            getrusage(RUSAGE_SELF, &usage);
            const double added =
                double(usage.ru_maxrss) * 1024.0 - double(resident) * double(sysconf(_SC_PAGESIZE));
            [[maybe_unused]] ssize_t w = write(pipeEnds[1], &added, sizeof added);
            _exit(0);
        }
        close(pipeEnds[1]);
        double added = 0;
        if (child > 0 && read(pipeEnds[0], &added, sizeof added) == sizeof added)
            state.counters["peak_bytes_per_object"] = added / n;
        close(pipeEnds[0]);
        if (child > 0) waitpid(child, nullptr, 0);
    }
    state.counters["objects"] = n;
}

std::vector<unsigned char> PackageReadEntry(unzFile zip, const char* name) {
    std::vector<unsigned char> out;
    if (unzLocateFile(zip, name, 0) != UNZ_OK || unzOpenCurrentFile(zip) != UNZ_OK) return out;
    unsigned char buffer[65536];
    int got;
    while ((got = unzReadCurrentFile(zip, buffer, sizeof buffer)) > 0)
        out.insert(out.end(), buffer, buffer + got);
    unzCloseCurrentFile(zip);
    return out;
}

void BM_LibxmlMinizip(benchmark::State& state) {
    const int n = int(state.range(0));
    const std::string& label = PackageLabel(n);
    if (label.empty()) return state.SkipWithError("no label");
    const std::string saved = PackageFolder() + "/peer-" + std::to_string(n) + ".ngx";
    size_t elements = 0;
    for (auto _ : state) {
        unzFile in = unzOpen(label.c_str());
        if (!in) return state.SkipWithError("unzip failed");
        zipFile out = zipOpen(saved.c_str(), APPEND_STATUS_CREATE);
        for (const char* name : {"label.xml", "prop.xml"}) {
            const std::vector<unsigned char> bytes = PackageReadEntry(in, name);
            xmlDocPtr xml = xmlReadMemory(reinterpret_cast<const char*>(bytes.data()), int(bytes.size()),
                                          name, nullptr, XML_PARSE_NONET);
            if (!xml) {
                unzClose(in);
                zipClose(out, nullptr);
                return state.SkipWithError("libxml2 parse failed");
            }
            if (std::string(name) == "label.xml")
                elements = size_t(xmlChildElementCount(xmlDocGetRootElement(xml)));
            xmlChar* text = nullptr;
            int length = 0;
            xmlDocDumpMemory(xml, &text, &length);
            zip_fileinfo info{};
            zipOpenNewFileInZip(out, name, &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                Z_DEFAULT_COMPRESSION);
            zipWriteInFileInZip(out, text, unsigned(length));
            zipCloseFileInZip(out);
            xmlFree(text);
            xmlFreeDoc(xml);
        }
        zipClose(out, nullptr);
        unzClose(in);
    }
    if (elements == 0) state.SkipWithError("label.xml has no content");
    state.counters["objects"] = n;
}

BENCHMARK(BM_OpenSave)->Arg(500)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibxmlMinizip)->Arg(500)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    xmlInitParser();
    const int rc = nuvexbench::RunAgainstPeers(
        argc, argv,
        {{"BM_OpenSave/500", "BM_LibxmlMinizip/500", "open + save, 500 objects / libxml2 + minizip"},
         {"BM_OpenSave/5000", "BM_LibxmlMinizip/5000", "open + save, 5,000 objects / libxml2 + minizip"},
         {"BM_OpenSave/20000", "BM_LibxmlMinizip/20000", "open + save, 20,000 objects / libxml2 + minizip"}});
    if (!PackageFolder().empty()) std::filesystem::remove_all(PackageFolder());
    return rc;
}
