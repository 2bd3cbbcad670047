#pragma once
// The label the insert benchmarks make, object by object as the editor's
// Insert commands make them (a third each text, rectangle and CODE128
// barcode, each moved to a grid cell of its own), its twin in glabels'
// document format, and the peak resident size of a program that opens one.
#include "NCWNgx.h"
#include "NCWObjectManager.h"
#include "NCWPaper.h"
#include "NCWSheet.h"
#include "Object/NCWBarcode.h"
#include "Object/NCWRect.h"
#include "Object/NCWText.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace nuvexbench {

inline constexpr int64_t kCode128 = 7;

// Makes object i as Insert makes its kind, then moves it to a grid cell of
// its own; null when the API refused a step.
inline std::shared_ptr<NCWObject> InsertObject(NCWObjectManager& manager, int i) {
    std::shared_ptr<NCWObject> o;
    switch (i % 3) {
        case 0: {
            auto text = std::dynamic_pointer_cast<NCWText>(manager.newObject(NCWObjectType::TEXT));
            if (!text) return nullptr;
            text->setFontSize(12);
            manager.add(text, NCWAddMode::New);
            text->setHorizontalAlign(NCWTextHorizontalAlign::LEFT);
            text->setUndetermined(false);
            text->setText("text " + std::to_string(i));
            o = text;
            break;
        }
        case 1: {
            auto rect = std::dynamic_pointer_cast<NCWRect>(manager.newObject(NCWObjectType::RECT));
            if (!rect) return nullptr;
            manager.add(rect, NCWAddMode::New);
            o = rect;
            break;
        }
        default: {
            auto barcode = std::dynamic_pointer_cast<NCWBarcode>(manager.newObject(NCWObjectType::BARCODE));
            if (!barcode) return nullptr;
            barcode->setBcdProtocol(kCode128);
            barcode->setData("NX" + std::to_string(100000 + i));
            manager.add(barcode, NCWAddMode::New);
            o = barcode;
            break;
        }
    }
    o->moveByDistance({static_cast<double>(i % 50) * 40, static_cast<double>(i / 50 % 40) * 40});
    return o;
}

// Runs the program to its end and answers its peak resident size in KiB;
// none when it could not run or failed. GNU time starts it: a process made
// from this one would count this one's size among its own. Its standard
// output goes to `output` when one is named.
inline std::optional<long> PeakKiBOf(const std::vector<std::string>& command, const std::string& scratch,
                                     const std::string& output = "/dev/null") {
    const std::string report = scratch + "/peak";
    std::vector<std::string> args = {"/usr/bin/time", "-f", "%M", "-o", report};
    args.insert(args.end(), command.begin(), command.end());
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int started = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0) return std::nullopt;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    long kib = 0;
    std::ifstream in(report);
    if (!(in >> kib) || kib <= 0) return std::nullopt;
    return kib;
}

inline std::string Mm(double pixels) {
    std::ostringstream out;
    out << NCWPaper::convertPixelToMM(pixels) << "mm";
    return out.str();
}

// The objects of an open label in glabels' document format, on a page the
// size of its sheet.
inline bool WriteGlabelsFile(NCWNgx& doc, const std::string& path) {
    const DRect sheet = doc.sheet().paper().sheetRect();
    std::ofstream out(path);
    out << "<?xml version=\"1.0\"?>\n<Glabels-document xmlns=\"http://glabels.org/xmlns/3.0/\">\n"
        << "  <Template brand=\"Nuvex\" part=\"HV-620W\" size=\"Other\" width=\"" << Mm(sheet.size.width)
        << "\" height=\"" << Mm(sheet.size.height) << "\" description=\"label\">\n"
        << "    <Label-rectangle id=\"0\" width=\"" << Mm(sheet.size.width) << "\" height=\""
        << Mm(sheet.size.height) << "\" round=\"0pt\" x_waste=\"0pt\" y_waste=\"0pt\">\n"
        << "      <Markup-margin size=\"0pt\"/>\n      <Layout nx=\"1\" ny=\"1\" x0=\"0pt\" y0=\"0pt\" dx=\""
        << Mm(sheet.size.width) << "\" dy=\"" << Mm(sheet.size.height) << "\"/>\n    </Label-rectangle>\n  </Template>\n"
        << "  <Objects id=\"0\" rotate=\"False\">\n";
    const char* matrix = " a0=\"1\" a1=\"0\" a2=\"0\" a3=\"1\" a4=\"0\" a5=\"0\"";
    const auto& list = doc.sheet().objectManager().objectList();
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        const DRect r = (*it)->objRect();
        const std::string at = "x=\"" + Mm(r.origin.x - sheet.origin.x) + "\" y=\"" + Mm(r.origin.y - sheet.origin.y) +
                               "\" w=\"" + Mm(r.size.width) + "\" h=\"" + Mm(r.size.height) + "\"";
        if (auto* text = dynamic_cast<NCWText*>(it->get())) {
            out << "    <Object-text " << at << " justify=\"Left\" valign=\"Top\" auto_shrink=\"False\"" << matrix
                << ">\n      <Span color=\"0x000000ff\" font_family=\"DejaVu Sans\" font_size=\"12\""
                << " font_weight=\"Regular\" font_italic=\"False\" line_spacing=\"1\">" << text->text()
                << "</Span>\n    </Object-text>\n";
        } else if (auto* barcode = dynamic_cast<NCWBarcode*>(it->get())) {
            out << "    <Object-barcode " << at << " backend=\"gnu-barcode\" style=\"Code128\" text=\"True\""
                << " checksum=\"True\" color=\"0x000000ff\" data=\"" << barcode->data() << "\"" << matrix << "/>\n";
        } else {
            out << "    <Object-box " << at << " line_width=\"1pt\" line_color=\"0x000000ff\""
                << " fill_color=\"0x00000000\"" << matrix << "/>\n";
        }
    }
    out << "  </Objects>\n</Glabels-document>\n";
    return static_cast<bool>(out);
}

}  // namespace nuvexbench
