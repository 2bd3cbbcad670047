// Labels of N = 500, 5,000 and 20,000 objects (three rectangles to a text)
// opened and saved again through NCWNgx, against the least a program does
// with the same package: minizip reading label.xml and prop.xml, libxml2
// parsing them, a walk that reads every element, attribute and text and
// builds a new tree of them, libxml2 writing that tree, and minizip zipping
// it at the same level into a file that, like ours, reaches the disk under a
// temporary name before it takes the package's. Both sides must give back
// label.xml byte for byte. The pairs print the ratio per N; each N also
// reports the peak memory one open adds per object (and the peer's for one
// open and save), measured in a fresh process of this program.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlsave.h>
#include <minizip/unzip.h>
#include <minizip/zip.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <typeinfo>
#include <utility>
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

const char* const kPeakFlag = "--opensave-peak=";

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

std::vector<unsigned char> PackageEntry(const std::string& package, const char* name) {
    std::vector<unsigned char> out;
    if (unzFile zip = unzOpen(package.c_str())) {
        out = PackageReadEntry(zip, name);
        unzClose(zip);
    }
    return out;
}

// --- the peer ---

// The copy of a namespace declared in the tree being built.
xmlNsPtr PeerNs(std::vector<std::pair<xmlNsPtr, xmlNsPtr>>& map, xmlNsPtr old) {
    if (!old) return nullptr;
    for (const auto& [from, to] : map)
        if (from == old) return to;
    return nullptr;
}

// Builds under parent a copy of the element: its namespace declarations, its
// attributes (each value read), its text and its child elements.
void PeerBuild(xmlDocPtr doc, xmlNodePtr parent, const xmlNode* element,
               std::vector<std::pair<xmlNsPtr, xmlNsPtr>>& map, size_t& values) {
    xmlNodePtr copy = xmlNewDocNode(doc, nullptr, element->name, nullptr);
    if (parent)
        xmlAddChild(parent, copy);
    else
        xmlDocSetRootElement(doc, copy);
    for (xmlNsPtr ns = element->nsDef; ns; ns = ns->next) map.emplace_back(ns, xmlNewNs(copy, ns->href, ns->prefix));
    xmlSetNs(copy, PeerNs(map, element->ns));
    for (const xmlAttr* a = element->properties; a; a = a->next) {
        const xmlChar* value = a->children ? a->children->content : BAD_CAST "";
        values += xmlStrlen(value);
        xmlNewNsProp(copy, PeerNs(map, a->ns), a->name, value);
    }
    for (const xmlNode* c = element->children; c; c = c->next) {
        if (c->type == XML_ELEMENT_NODE) {
            PeerBuild(doc, copy, c, map, values);
        } else if (c->type == XML_TEXT_NODE) {
            values += xmlStrlen(c->content);
            xmlAddChild(copy, xmlNewDocText(doc, c->content));
        }
    }
}

// One entry read, parsed, walked into a new tree and written back as XML.
bool PeerEntry(unzFile in, const char* name, std::vector<unsigned char>& out) {
    const std::vector<unsigned char> bytes = PackageReadEntry(in, name);
    xmlDocPtr parsed = xmlReadMemory(reinterpret_cast<const char*>(bytes.data()), int(bytes.size()), name,
                                     nullptr, XML_PARSE_NONET);
    if (!parsed) return false;
    xmlDocPtr built = xmlNewDoc(BAD_CAST "1.0");
    // The names are shared with the parsed tree, as libxml2's own copy does.
    if (parsed->dict) {
        built->dict = parsed->dict;
        xmlDictReference(built->dict);
    }
    std::vector<std::pair<xmlNsPtr, xmlNsPtr>> map;
    size_t values = 0;
    if (xmlNodePtr root = xmlDocGetRootElement(parsed)) PeerBuild(built, nullptr, root, map, values);
    xmlFreeDoc(parsed);
    xmlBufferPtr buffer = xmlBufferCreate();
    xmlSaveCtxtPtr save = xmlSaveToBuffer(buffer, "UTF-8", XML_SAVE_AS_XML | XML_SAVE_NO_EMPTY);
    const bool ok = save && xmlSaveDoc(save, built) >= 0 && xmlSaveClose(save) >= 0 && values > 0;
    if (ok) out.assign(xmlBufferContent(buffer), xmlBufferContent(buffer) + xmlBufferLength(buffer));
    xmlBufferFree(buffer);
    xmlFreeDoc(built);
    return ok;
}

// The peer's open and save of one package; its label.xml is left in xml.
bool PeerOpenSave(const std::string& label, const std::string& saved, std::vector<unsigned char>& xml) {
    unzFile in = unzOpen(label.c_str());
    if (!in) return false;
    std::vector<unsigned char> prop;
    const bool read = PeerEntry(in, "label.xml", xml) && PeerEntry(in, "prop.xml", prop);
    unzClose(in);
    if (!read) return false;
    const std::string partial = saved + ".saving";
    zipFile out = zipOpen(partial.c_str(), APPEND_STATUS_CREATE);
    if (!out) return false;
    bool ok = true;
    for (const auto& [name, bytes] : {std::pair{"label.xml", &xml}, std::pair{"prop.xml", &prop}}) {
        zip_fileinfo info{};
        ok = ok &&
             zipOpenNewFileInZip(out, name, &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                 Z_DEFAULT_COMPRESSION) == ZIP_OK &&
             zipWriteInFileInZip(out, bytes->data(), unsigned(bytes->size())) == ZIP_OK &&
             zipCloseFileInZip(out) == ZIP_OK;
    }
    ok = zipClose(out, nullptr) == ZIP_OK && ok;
    const int fd = open(partial.c_str(), O_RDONLY | O_CLOEXEC);
    ok = ok && fd >= 0 && fsync(fd) == 0;
    if (fd >= 0) close(fd);
    return ok && std::rename(partial.c_str(), saved.c_str()) == 0;
}

// --- peak memory in a fresh process ---

// The peak resident memory of this process image in KiB. Unlike ru_maxrss,
// which keeps the forking parent's peak across exec, the high-water mark
// starts again with the new image.
long PeakKiB() {
    long kib = -1;
    if (FILE* f = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, f))
            if (std::strncmp(line, "VmHWM:", 6) == 0) kib = std::atol(line + 6);
        std::fclose(f);
    }
    return kib;
}

// The child's side: what a fresh process peaks at when it does nothing
// ("none"), only starts the engine ("base"), also opens the label ("ours") or
// does the peer's work once ("peer"). Prints the peak in KiB.
int PeakChild(const std::string& spec) {
    const auto colon = spec.find(':');
    const std::string mode = spec.substr(0, colon);
    const std::string label = colon == std::string::npos ? std::string() : spec.substr(colon + 1);
    bool ok = true;
    if (mode == "peer") {
        xmlInitParser();
        std::vector<unsigned char> xml;
        ok = PeerOpenSave(label, label + ".peak-peer", xml);
        std::remove((label + ".peak-peer").c_str());
    } else if (mode != "none") {
        apibench::StartEngine();
        NCWNgx doc(NCWPrinter::HV_620W);
        if (mode == "ours") ok = doc.open(label) == NCWError::NoError;
    }
    std::printf("%ld\n", ok ? PeakKiB() : -1L);
    return ok ? 0 : 1;
}

// The peak a fresh process of this program reports in the given mode, in KiB.
long PeakOf(const std::string& mode, const std::string& label) {
    int ends[2];
    if (pipe(ends) != 0) return -1;
    const pid_t child = fork();
    if (child == 0) {
        dup2(ends[1], STDOUT_FILENO);
        close(ends[0]);
        close(ends[1]);
        const std::string arg = kPeakFlag + mode + ":" + label;
        execl("/proc/self/exe", "bench_api_package", arg.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(ends[1]);
    std::string out;
    char buffer[64];
    ssize_t got;
    while ((got = read(ends[0], buffer, sizeof buffer)) > 0) out.append(buffer, size_t(got));
    close(ends[0]);
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return std::atol(out.c_str());
}

// --- the benchmarks ---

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
    // The saved label holds every object again, written as it was read.
    NCWNgx check(NCWPrinter::HV_620W);
    if (check.open(saved) != NCWError::NoError || check.sheet().objectManager().objectList().size() != size_t(n))
        return state.SkipWithError("the saved label lost objects");
    const std::vector<unsigned char> before = PackageEntry(label, "label.xml");
    if (before.empty() || PackageEntry(saved, "label.xml") != before)
        return state.SkipWithError("the saved label.xml differs from the one opened");

    const long base = PeakOf("base", label), opened = PeakOf("ours", label);
    if (base > 0 && opened > 0) state.counters["peak_bytes_per_object"] = double(opened - base) * 1024.0 / n;
    state.counters["objects"] = n;
}

void BM_LibxmlMinizip(benchmark::State& state) {
    const int n = int(state.range(0));
    const std::string& label = PackageLabel(n);
    if (label.empty()) return state.SkipWithError("no label");
    const std::string saved = PackageFolder() + "/peer-" + std::to_string(n) + ".ngx";
    std::vector<unsigned char> xml;
    for (auto _ : state) {
        if (!PeerOpenSave(label, saved, xml)) return state.SkipWithError("the peer failed");
    }
    if (xml != PackageEntry(label, "label.xml") || PackageEntry(saved, "label.xml") != xml)
        return state.SkipWithError("the peer's label.xml differs from the one opened");
    // Its peak over a process that has parsed nothing, for a sense of scale.
    const long peak = PeakOf("peer", label), base = PeakOf("none", label);
    if (peak > 0 && base > 0) state.counters["peak_bytes_per_object"] = double(peak - base) * 1024.0 / n;
    state.counters["objects"] = n;
}

// The floor of any open and save: the parsed tree written back as it is,
// nothing walked or built, the package left to the page cache. Printed
// beside the peer for scale.
void BM_LibxmlMinizipFloor(benchmark::State& state) {
    const int n = int(state.range(0));
    const std::string& label = PackageLabel(n);
    if (label.empty()) return state.SkipWithError("no label");
    const std::string saved = PackageFolder() + "/floor-" + std::to_string(n) + ".ngx";
    for (auto _ : state) {
        unzFile in = unzOpen(label.c_str());
        zipFile out = in ? zipOpen(saved.c_str(), APPEND_STATUS_CREATE) : nullptr;
        if (!out) {
            if (in) unzClose(in);
            return state.SkipWithError("minizip failed");
        }
        for (const char* name : {"label.xml", "prop.xml"}) {
            const std::vector<unsigned char> bytes = PackageReadEntry(in, name);
            xmlDocPtr xml = xmlReadMemory(reinterpret_cast<const char*>(bytes.data()), int(bytes.size()), name,
                                          nullptr, XML_PARSE_NONET);
            if (!xml) continue;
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
    if (PackageEntry(saved, "label.xml").empty()) state.SkipWithError("nothing written");
    state.counters["objects"] = n;
}

BENCHMARK(BM_OpenSave)->Arg(500)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibxmlMinizip)->Arg(500)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibxmlMinizipFloor)->Arg(500)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strncmp(argv[1], kPeakFlag, std::strlen(kPeakFlag)) == 0)
        return PeakChild(argv[1] + std::strlen(kPeakFlag));
    xmlInitParser();
    const int rc = nuvexbench::RunAgainstPeers(
        argc, argv,
        {{"BM_OpenSave/500", "BM_LibxmlMinizip/500", "open + save, 500 objects / libxml2 + minizip"},
         {"BM_OpenSave/5000", "BM_LibxmlMinizip/5000", "open + save, 5,000 objects / libxml2 + minizip"},
         {"BM_OpenSave/20000", "BM_LibxmlMinizip/20000", "open + save, 20,000 objects / libxml2 + minizip"},
         {"BM_OpenSave/500", "BM_LibxmlMinizipFloor/500", "open + save, 500 objects / parse + dump floor"},
         {"BM_OpenSave/5000", "BM_LibxmlMinizipFloor/5000", "open + save, 5,000 objects / parse + dump floor"},
         {"BM_OpenSave/20000", "BM_LibxmlMinizipFloor/20000", "open + save, 20,000 objects / parse + dump floor"}});
    if (!PackageFolder().empty()) std::filesystem::remove_all(PackageFolder());
    return rc;
}
