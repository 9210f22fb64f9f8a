// man_text: renders manual pages to plain text at build time and writes them as a C++ source
// that defines ManualPage (help/manual_pages.h).
//   man_text OUTPUT.cc NAME=PAGE.1...
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "tools/man_text.h"

namespace {

// `text` as the body of a C++ string literal: printable ASCII kept, the rest as octal.
std::string Literal(const std::string& text) {
  std::string out = "\"";
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (c == '\n') {
      out += "\\n\"\n    \"";
    } else if (c == '"' || c == '\\') {
      out += '\\';
      out += ch;
    } else if (c >= 0x20 && c < 0x7F && c != '?') {
      out += ch;  // '?' escaped too: no trigraphs whatever the compiler's mode
    } else {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\%03o", c);
      out += buf;
    }
  }
  return out + "\"";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: man_text OUTPUT.cc NAME=PAGE.1...\n";
    return 2;
  }
  std::string source =
      "// Made by man_text from the manual pages; not to be edited.\n"
      "#include \"help/manual_pages.h\"\n\n"
      "std::string_view ManualPage(std::string_view program) {\n";
  for (int i = 2; i < argc; ++i) {
    const std::string arg = argv[i];
    const std::size_t eq = arg.find('=');
    if (eq == std::string::npos) {
      std::cerr << "man_text: " << arg << ": not NAME=PAGE.1\n";
      return 2;
    }
    const std::string path = arg.substr(eq + 1);
    std::ifstream in(path, std::ios::binary);
    std::ostringstream page;
    page << in.rdbuf();
    if (!in) {
      std::cerr << "man_text: cannot read " << path << "\n";
      return 2;
    }
    std::string error;
    const std::optional<std::string> text = ManToText(page.str(), &error);
    if (!text) {
      std::cerr << "man_text: " << path << ": " << error << "\n";
      return 2;
    }
    source += "  if (program == \"" + arg.substr(0, eq) + "\") {\n    return " + Literal(*text) +
              ";\n  }\n";
  }
  source += "  return {};\n}\n";
  std::ofstream out(argv[1], std::ios::binary);
  out << source;
  out.close();
  if (!out) {
    std::cerr << "man_text: cannot write " << argv[1] << "\n";
    return 2;
  }
  return 0;
}
