// Included before every source of a web build: what Debian's Emscripten (3.1.6) leaves out
// of its C++20 library.
#pragma once

#ifdef __cplusplus
#include <version>

#ifndef __cpp_lib_bit_cast
namespace std {
template <class To, class From>
constexpr To bit_cast(const From& from) noexcept {
  return __builtin_bit_cast(To, from);
}
}  // namespace std
#endif
#endif
