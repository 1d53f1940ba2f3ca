// Reads the XML of a UI description into a tree of nodes, with the element rules of its
// sections; the document is handed over whole and fed to expat in chunks.
#pragma once

#include "kytgui/Shared.h"
#include "kytgui/uidescription/UINode.h"

#include <cstddef>
#include <span>

namespace KYTGUI {

struct UIDescriptionParse {
    Shared<UINode> root; // what was read, even when the document was refused part-way
    bool accepted = false;
};

// Deeper documents are refused: every later walk over the tree is recursive.
inline constexpr std::size_t kMaxUIDescriptionDepth = 256;
// Longer attribute values are refused; no description needs a fraction of this.
inline constexpr std::size_t kMaxUIAttributeLength = 1 << 16;

[[nodiscard]] UIDescriptionParse parseUIDescription(std::span<const std::byte> document);

} // namespace KYTGUI
