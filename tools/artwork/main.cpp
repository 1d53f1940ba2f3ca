// artwork-generator: draws every bitmap of both editors into a folder, and a contact sheet.
#include "tools/artwork/ContactSheet.h"
#include "tools/artwork/ImageFiles.h"
#include "tools/artwork/OstrelArtwork.h"
#include "tools/artwork/TarskArtwork.h"

#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

// Printed on --help and after every usage error.
constexpr const char* kUsage =
    "usage: artwork-generator --uidesc FILE --out DIR [--sheet FILE]\n"
    "Draws the synthesizer's bitmaps named by the UI description FILE into DIR/tarsk, the bass\n"
    "editor's into DIR/ostrel, and optionally a contact sheet of all of them as a PNG.\n";

// Written beside its final name first, so a failed run never leaves a half-written picture.
void save(const Artwork::Image& image, Artwork::FileKind kind, const std::filesystem::path& file) {
    // The temporary file sits in the same folder as the final name, so rename swaps it in as one
    // step; if writing throws, rename is skipped and only the .part file remains.
    const std::filesystem::path partial = file.string() + ".part";
    Artwork::writeImageFile(image, kind, partial);
    std::filesystem::rename(partial, file);
}

void saveAll(const std::vector<Artwork::Bitmap>& bitmaps, const std::filesystem::path& folder) {
    // create_directories succeeds when the folder already exists; files already there under the
    // same names are replaced.
    std::filesystem::create_directories(folder);
    for (const Artwork::Bitmap& b : bitmaps)
        save(b.image, b.kind, folder / b.file);
}

} // namespace

int main(int argc, char** argv) {
    std::string uidesc;
    std::string out;
    std::string sheet;
    for (int i = 1; i < argc; ++i) {
        // An option given as the last argument has no value, so it falls through to the
        // unexpected-argument error instead of reading past argv. A repeated option keeps its last
        // value.
        const bool hasValue = i + 1 < argc;
        if (!std::strcmp(argv[i], "--uidesc") && hasValue)
            uidesc = argv[++i];
        else if (!std::strcmp(argv[i], "--out") && hasValue)
            out = argv[++i];
        else if (!std::strcmp(argv[i], "--sheet") && hasValue)
            sheet = argv[++i];
        else if (!std::strcmp(argv[i], "--help")) {
            std::fputs(kUsage, stdout);
            return 0;
        } else {
            std::fprintf(stderr, "artwork-generator: unexpected argument '%s'\n%s", argv[i],
                         kUsage);
            return 2;
        }
    }
    // Exit codes: 2 for usage mistakes, 1 for any failure while drawing or saving, 0 on success.
    if (uidesc.empty() || out.empty()) {
        std::fprintf(stderr, "artwork-generator: --uidesc and --out are required\n%s", kUsage);
        return 2;
    }
    try {
        const Artwork::FontBook fonts;
        const Artwork::UiLayout layout = Artwork::UiLayout::load(uidesc);
        const std::vector<Artwork::Bitmap> tarsk = Artwork::drawTarskArtwork(layout, fonts);
        const std::vector<Artwork::Bitmap> ostrel = Artwork::drawOstrelArtwork(fonts);
        // Both editors are drawn completely before anything is saved, so a drawing error leaves
        // the output folders untouched; a saving error can still leave tarsk written without
        // ostrel.
        saveAll(tarsk, std::filesystem::path(out) / "tarsk");
        saveAll(ostrel, std::filesystem::path(out) / "ostrel");
        if (!sheet.empty()) {
            std::vector<const Artwork::Bitmap*> all;
            // The sheet lists the synthesizer's bitmaps first, then the bass editor's; the
            // pointers stay valid because neither vector changes after drawing.
            for (const auto* set : {&tarsk, &ostrel})
                for (const Artwork::Bitmap& b : *set)
                    all.push_back(&b);
            save(Artwork::drawContactSheet(all, fonts), Artwork::FileKind::Png, sheet);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "artwork-generator: %s\n", e.what());
        return 1;
    }
    return 0;
}
