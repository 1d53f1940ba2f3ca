// Writing pictures as the files the editors load: PNG (RGB, RGBA or indexed) and 24-bit BMP.
#pragma once

#include "tools/artwork/Image.h"

#include <filesystem>

namespace Artwork {

enum class FileKind {
    Png,        // RGBA when the picture has alpha, else RGB
    IndexedPng, // palette with transparency
    Bmp,        // 24-bit, bottom-up, no compression
};

// Throws std::runtime_error naming the file when it cannot be written.
void writeImageFile(const Image& image, FileKind kind, const std::filesystem::path& file);

} // namespace Artwork
