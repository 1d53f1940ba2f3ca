// kyt-docs: writes the generated blocks of the instruments' manual pages from the built Kyt
// modules, loaded as kyt loads them, and the tables their engines play from.
//
//   kyt-docs TARSK_MODULE OSTREL_MODULE DOCS_DIR OUT_DIR   pages with fresh blocks into OUT_DIR
//   kyt-docs --write TARSK_MODULE OSTREL_MODULE DOCS_DIR    the same, over the pages in DOCS_DIR
//
// Fails when a page lacks a block, has one nobody generates, or leaves a parameter undescribed
// (every parameter's name must appear in bold in the page's prose).
#include "protocol/host/KytError.h"
#include "protocol/host/PluginHost.h"
#include "tools/docs/PageBlocks.h"
#include "tools/docs/Pages.h"

#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw kyt::KytError(path.string() + ": cannot read");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeFile(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    if (!out)
        throw kyt::KytError(path.string() + ": cannot write");
}

// The prose outside the generated blocks.
std::string prose(const std::string& page) {
    std::string out;
    std::size_t at = 0;
    while (true) {
        const std::size_t open = page.find("<!-- generated: ", at);
        out += page.substr(at, open == std::string::npos ? std::string::npos : open - at);
        if (open == std::string::npos)
            return out;
        at = page.find("<!-- end generated -->", open);
        if (at == std::string::npos)
            return out;
    }
}

void makePage(const std::string& module, const std::string& file,
              const std::function<KytDocs::PageContent(kyt::PluginHost&)>& generate,
              const fs::path& docs, const fs::path& out) {
    kyt::PluginHost host(module, {});
    host.open();
    const KytDocs::PageContent content = generate(host);
    const std::string page = readFile(docs / file);
    const std::string text = prose(page);
    for (const std::string& name : content.parameterNames)
        if (text.find("**" + name + "**") == std::string::npos)
            throw kyt::KytError(file + ": the parameter " + name + " is not described (**" + name +
                                "** in the prose)");
    writeFile(out / file, KytDocs::fillBlocks(page, content.blocks, file));
}

} // namespace

int main(int argc, char** argv) {
    const bool write = argc > 1 && std::strcmp(argv[1], "--write") == 0;
    const int first = write ? 2 : 1;
    if (argc != 5) {
        std::fprintf(stderr, "usage: kyt-docs TARSK_MODULE OSTREL_MODULE DOCS_DIR OUT_DIR\n"
                             "       kyt-docs --write TARSK_MODULE OSTREL_MODULE DOCS_DIR\n");
        return 2;
    }
    try {
        const fs::path docs = argv[first + 2];
        const fs::path out = write ? docs : fs::path(argv[first + 3]);
        fs::create_directories(out);
        makePage(argv[first], "tarsk.md", KytDocs::tarskPage, docs, out);
        makePage(argv[first + 1], "ostrel.md", KytDocs::ostrelPage, docs, out);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kyt-docs: %s\n", e.what());
        return 1;
    }
}
