#include "publish/source_writer.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

#include "document/cp437.h"
#include "document/doc_header.h"
#include "document/image_check.h"
#include "publish/image_builder.h"
#include "publish/line_markup.h"
#include "publish/line_renderer.h"
#include "publish/manuscript_settings.h"
#include "publish/patch_writer.h"

namespace {

// Header text as a setting value. A byte 0 has no character; it shows as a blank here and
// the patches put it back.
std::string HeaderValue(std::string_view bytes) {
  std::string out;
  for (char c : bytes) {
    const uint8_t b = static_cast<uint8_t>(c);
    AppendUtf8(b == 255 ? U'\u00A0' : Cp437ToUnicode(b), &out);
  }
  return out;
}

void Setting(std::string_view key, std::string_view value, std::string* out) {
  *out += key;
  *out += ':';
  if (!value.empty()) *out += ' ';
  *out += value;
  *out += '\n';
}

std::string Hex(uint8_t v) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "0x%02X", v);
  return buf;
}

// The page break the setting can give: a byte that text means otherwise is written as the
// default, and a patch gives the header's byte; the lines are written with the same.
uint8_t SettablePageBreak(const DocHeader& h) {
  return PageBreakClash(h.PageBreakChar, h.Compressed != 0).empty() ? h.PageBreakChar : '~';
}

void WriteSettings(const DocHeader& h, int blocks, std::string* out) {
  *out += "# Written by docbuild --decode; building it gives the image it came from.\n";
  for (const ManuscriptSetting& s : ManuscriptSettings()) {
    if (s.header_texts != nullptr) {
      for (std::string_view text : s.header_texts(h)) Setting(s.name, HeaderValue(text), out);
    } else if (s.form == SettingForm::kBlocks) {
      Setting(s.name, std::to_string(blocks), out);
    } else {
      // A value that a setting refuses is written as the default; a patch then gives the byte.
      const bool page_break = s.header_byte == &DocHeader::PageBreakChar;
      Setting(s.name, ByteSettingValue(s, page_break ? SettablePageBreak(h) : h.*s.header_byte),
              out);
    }
  }
  *out += "---\n";
}

// The number of leading section starts that @section lines can express: each within the
// manuscript and after the one before it.
int ExpressibleSections(const DocHeader& h) {
  const int count = std::min<int>(h.SectionCount, h.SectionStartCount);
  int previous = 0;
  for (int i = 1; i <= count; ++i) {
    const int start = h.SectionStartOf(i);
    if (start <= previous || start > h.LineCount.get()) return i - 1;
    previous = start;
  }
  return count;
}

// The body; with `blank_lines` every line is empty and the patches carry the text blocks.
void WriteBody(std::span<const uint8_t> image, const DocHeader& h, int blocks, bool blank_lines,
               std::string* out) {
  const LineContext context{h.Compressed != 0, SettablePageBreak(h)};
  const int lines = h.LineCount.get();
  const int sections = ExpressibleSections(h);
  int next_section = 1;
  bool in_picture = false;
  PictureForm block;  // the attribute of the open @picture block
  const auto end_picture = [&] {
    if (in_picture) *out += "@end\n";
    in_picture = false;
  };
  for (int n = 1; n <= lines + h.BackdropLines; ++n) {
    const bool section = next_section <= sections && h.SectionStartOf(next_section) == n;
    if (n == lines + 1 || section) end_picture();
    if (n == lines + 1) *out += "@backdrop\n";
    while (next_section <= sections && h.SectionStartOf(next_section) == n) {
      const std::string title = HeaderValue(h.SectionTitle(next_section).view());
      *out += title.empty() ? "@section\n" : "@section " + title + "\n";
      ++next_section;
    }
    const std::string_view stored = blank_lines ? "" : StoredLine(image, h, blocks, n);
    PictureForm row;
    if (PictureRow(stored, context, &row)) {
      if (in_picture && (row.has_attr != block.has_attr || row.attr != block.attr)) end_picture();
      if (!in_picture) *out += row.has_attr ? "@picture " + Hex(row.attr) + "\n" : "@picture\n";
      in_picture = true;
      block = row;
      *out += row.row + "\n";
      continue;
    }
    end_picture();
    *out += RenderStoredLine(stored, context) + "\n";
  }
  end_picture();
}

bool Build(const std::string& source, std::vector<uint8_t>* image) {
  BuildResult result;
  std::vector<SourceError> errors;
  if (!BuildImage(source, &result, &errors)) return false;
  *image = std::move(result.image);
  return true;
}

}  // namespace

bool DecodeImage(std::span<const uint8_t> image, std::string* source, std::string* error) {
  const ImageReport report = CheckImage(image);
  if (!report.ok()) {
    *error = "the image has faults (see --check): " + report.faults.front();
    return false;
  }
  DocHeader h;
  std::memcpy(&h, image.data(), kHeaderSize);

  std::string text;
  std::vector<uint8_t> built;
  // Lines laid out differently (shared or overlapping) may not fit when stored one after the
  // other; then the lines are left blank and the patches hold the blocks.
  size_t stored = 0;
  for (int n = 1; n <= h.LineCount.get() + h.BackdropLines; ++n)
    stored += StoredLine(image, h, report.blocks, n).size() + 1;
  const bool fits = stored <= kBlockSize * report.blocks;
  for (bool blank_lines : {false, true}) {
    if (!blank_lines && !fits) continue;
    text.clear();
    WriteSettings(h, report.blocks, &text);
    WriteBody(image, h, report.blocks, blank_lines, &text);
    if (Build(text, &built) && built.size() == image.size()) break;
    built.clear();
  }
  if (built.empty()) {
    *error = "no source reproduces this image";
    return false;
  }
  const std::string patches = PatchLines(built, image);
  if (!patches.empty())
    text += "@# Bytes that the settings and lines above do not give:\n" + patches;
  std::vector<uint8_t> check;
  if (!Build(text, &check) || check.size() != image.size() ||
      !std::equal(check.begin(), check.end(), image.begin())) {
    *error = "the decoded source does not rebuild the image";
    return false;
  }
  *source = std::move(text);
  return true;
}
