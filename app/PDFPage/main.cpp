// nuvex-pdf-page: a PDF's first page, or whether it is locked, for the editor.
//
//   nuvex-pdf-page probe FILE       prints open, locked or broken
//   nuvex-pdf-page render FILE DPI  writes "NUVEXPAGE <width> <height>\n" and
//                                   then the page's ARGB32 pixels, row after
//                                   row with no padding
//
// A program of its own rather than code in the editor: poppler and the nine
// libraries behind it cost the editor's every start their loading and symbol
// lookups though most sessions never place a PDF, and a PDF is outside input,
// so a file that crashes the parser ends this program instead of taking the
// editor and its unsaved labels with it. It links no Qt, to start in a few
// milliseconds each time a PDF is placed. LabelRuler/PDFImage.cpp runs it and
// trusts nothing it writes until every byte is there and it exited with 0.
#include "PDFPageFormat.h"

#include <poppler-document.h>
#include <poppler-image.h>
#include <poppler-page-renderer.h>
#include <poppler-page.h>

#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Each failure its own status for whoever runs the program by hand; the editor
// takes any of them as a file it cannot place.
enum Status : int {
    done = 0,
    badArguments = 1,
    unreadable = 2,
    refused = 3,  // encrypted or locked, no pages, too large, nothing rendered
    notWritten = 4,
};

std::unique_ptr<poppler::document> load(const char* path) {
    return std::unique_ptr<poppler::document>(poppler::document::load_from_file(path));
}

bool readable(const char* path) {
    std::FILE* f = std::fopen(path, "rb");
    if (!f) return false;
    std::fclose(f);
    return true;
}

// A pipe takes what fits in it; the rest is written again until all is out.
bool writeAll(const char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(STDOUT_FILENO, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= size_t(n);
    }
    return true;
}

int probe(const char* path) {
    if (!readable(path)) return unreadable;
    const auto document = load(path);
    const char* word = "open\n";
    if (!document)
        word = "broken\n";
    else if (document->is_encrypted() || document->is_locked())
        word = "locked\n";
    return writeAll(word, std::strlen(word)) ? done : notWritten;
}

int render(const char* path, double dpi) {
    if (!readable(path)) return unreadable;
    const auto document = load(path);
    if (!document || document->is_encrypted() || document->is_locked() || document->pages() < 1)
        return refused;
    const std::unique_ptr<poppler::page> page(document->create_page(0));
    if (!page) return refused;
    const poppler::rectf box = page->page_rect();
    if (!PDFPageFormat::measureFits(box.width() / 72.0 * dpi, box.height() / 72.0 * dpi)) return refused;
    poppler::page_renderer renderer;
    renderer.set_render_hint(poppler::page_renderer::antialiasing, true);
    renderer.set_render_hint(poppler::page_renderer::text_antialiasing, true);
    renderer.set_image_format(poppler::image::format_argb32);
    const poppler::image image = renderer.render_page(page.get(), dpi, dpi);
    if (!image.is_valid() || image.format() != poppler::image::format_argb32 ||
        !PDFPageFormat::pictureFits(image.width(), image.height()))
        return refused;
    const std::string header =
        std::string(PDFPageFormat::kHeaderTag) + " " + std::to_string(image.width()) + " " + std::to_string(image.height()) + "\n";
    // A page is tens of megabytes: a wider pipe passes it with fewer turns
    // between this program and the editor (where stdout is no pipe, or the
    // system allows less, it stays as it is).
    ::fcntl(STDOUT_FILENO, F_SETPIPE_SZ, 1 << 20);
    if (!writeAll(header.data(), header.size())) return notWritten;
    const size_t row = size_t(image.width()) * 4;
    const size_t stride = size_t(image.bytes_per_row());
    const char* data = image.const_data();
    if (stride == row) return writeAll(data, row * size_t(image.height())) ? done : notWritten;
    for (int y = 0; y < image.height(); ++y)
        if (!writeAll(data + size_t(y) * stride, row)) return notWritten;
    return done;
}

}  // namespace

int main(int argc, char** argv) {
    // An editor that stops reading (it gave up waiting) must end this program
    // with an error, not a signal nobody reads.
    std::signal(SIGPIPE, SIG_IGN);
    if (argc == 3 && std::strcmp(argv[1], "probe") == 0) return probe(argv[2]);
    if (argc == 4 && std::strcmp(argv[1], "render") == 0) {
        char* end = nullptr;
        errno = 0;
        const double dpi = std::strtod(argv[3], &end);
        if (end == argv[3] || *end != '\0' || errno != 0 || !std::isfinite(dpi) || !(dpi > 0))
            return badArguments;
        return render(argv[2], dpi);
    }
    std::fprintf(stderr, "usage: nuvex-pdf-page probe FILE | render FILE DPI\n");
    return badArguments;
}
