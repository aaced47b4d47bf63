#pragma once
// Laid-out text kept by everything that decides it: the engine, the text,
// its attributes by value (fonts, colours, paragraph styles, attachments...)
// and the layout options. A label measured again at a width it had, or a
// list row showing a text another row showed, gets the layout without
// laying out again. The least recently used layouts go beyond the capacity.
// Thread-safe.
#include <cstddef>
#include <memory>
#include <string>

#include "TextLayout.h"

class NSAttributedString;
class TextLayoutEngine;

namespace TextLayoutCache {

inline constexpr std::size_t kCapacity = 1024;

// What the layout of `text` by `engine` with `options` depends on.
std::string keyFor(const TextLayoutEngine& engine, const NSAttributedString& text, const TextLayoutOptions& options);

std::shared_ptr<TextLayout> find(const std::string& key);
void keep(const std::string& key, const std::shared_ptr<TextLayout>& layout);
// `layout` is of no more use to the one it was made for (a label that shows
// another text now): it goes unless somebody else found it here since it
// was kept. A text shown once and replaced (a count-down's) then never
// fills the cache, whose memory stays with the texts that are used again.
void letGo(const std::shared_ptr<TextLayout>& layout);
void clear();
std::size_t count();

}  // namespace TextLayoutCache
