// The HTML5 named entities, sorted by name (generated at build time).
#pragma once

#include <cstddef>
#include <string_view>

struct NamedEntity {
  std::string_view name;  // without '&' and ';'
  std::u32string_view text;
};

extern const NamedEntity kNamedEntities[];
extern const size_t kNamedEntityCount;
