// The byte sequences an xterm sends for named keys, as the end-to-end tests type them.
#pragma once

#include <string_view>

/// One key: what the terminal sends normally and in application cursor-key mode (DECCKM),
/// which full-screen programs switch on; `application` is empty where the two agree.
struct XtermKey {
  std::string_view name;
  std::string_view normal;
  std::string_view application;
};

/// The bytes of the named key for the given cursor-key mode; a printable character names
/// itself; empty for an unknown name.
std::string_view XtermKeyBytes(std::string_view name, bool application_cursor_keys);
