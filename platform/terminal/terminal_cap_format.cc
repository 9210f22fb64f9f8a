/*
 * Expands a terminal's parameterised strings in the cheapest way each allows. On first use a
 * string is parsed as a PlainCap and the outcome is kept; plain ones are formatted directly, while
 * the rest go through a small cache to terminfo. The const methods fill these tables, so sharing
 * an object between threads needs a lock.
 */
#include "platform/terminal/terminal_cap_format.h"

#include <string.h>

// cap must be the member of caps_ itself, not a copy: its index is its distance from the start
// divided by the string size.
size_t CapFormat::Which(const std::string& cap) const {
  return static_cast<size_t>(reinterpret_cast<const char*>(&cap) -
                             reinterpret_cast<const char*>(&caps_)) /
         sizeof(std::string);
}

const PlainCap* CapFormat::PlainForm(const std::string& cap) const {
  const size_t which = Which(cap);
  if (cap.empty() || which >= plain_.size()) return nullptr;
  uint8_t& form = form_[which];
  if (form == 0) form = plain_[which].Parse(cap) ? 1 : 2;
  return form == 1 ? &plain_[which] : nullptr;
}

std::string CapFormat::Parm(const std::string& cap, int a, int b) const {
  if (cap.empty()) return {};
  if (const PlainCap* plain = PlainForm(cap)) {
    char buffer[PlainCap::kMaxSize];
    return std::string(buffer, plain->Format(buffer, {a, b}));
  }
  return Expand(Which(cap), cap, a, b);
}

std::string CapFormat::Expand(size_t which, const std::string& cap, int a, int b) const {
  constexpr int kParameterBits = 13;
  constexpr int kParameterLimit = 1 << kParameterBits;
  // Each parameter has 13 bits of the key, 0 to 8191; a larger one would run into its neighbour.
  if (which >= kCapStrings || a < 0 || a >= kParameterLimit || b < 0 || b >= kParameterLimit) {
    return ExpandCap(cap, a, b);
  }
  // Never 0: an empty slot has key 0.
  const uint32_t key = static_cast<uint32_t>(which + 1) << (2 * kParameterBits) |
                       static_cast<uint32_t>(a) << kParameterBits | static_cast<uint32_t>(b);
  // The top 8 bits of the product choose one of 256 slots. Different keys may share a slot, so the
  // whole key is compared.
  Expansion& slot = expansions_[(key * 2654435761u) >> (32 - kExpansionBits)];
  if (slot.key == key) return std::string(slot.bytes, slot.size);
  std::string s = ExpandCap(cap, a, b);
  if (s.size() <= sizeof slot.bytes) {
    slot.key = key;
    slot.size = static_cast<uint8_t>(s.size());
    memcpy(slot.bytes, s.data(), s.size());
  }
  return s;
}

void CapFormat::Append(std::string* out, const std::string& cap, int a, int b) const {
  if (const PlainCap* plain = PlainForm(cap))
    plain->Append(out, {a, b});
  else
    out->append(Parm(cap, a, b));
}

size_t CapFormat::Size(const std::string& cap, int a, int b) const {
  if (cap.empty()) return 0;
  if (const PlainCap* plain = PlainForm(cap)) return plain->Size({a, b});
  return Parm(cap, a, b).size();
}
