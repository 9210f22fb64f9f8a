/*
 * Builds the documents that fuzz inputs start from and lays them out as image bytes. The constants
 * at the top hold special lines in stored form; the multi-section document uses them all, the
 * seven-block one extends that document, and the two-block one is built separately. LayOut ends
 * the process through FuzzFailure when a document cannot be written, so its callers only get
 * finished images.
 */
#include "fuzz/fuzz_documents.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

// Stored forms of the line kinds the viewer tells apart.
const std::string kHighlights =
    "Plain \x06"
    "first\x05 then \x10second\x11 and \x03third\x04 text.";
// The literal is split after \x0C because a hex escape takes in all hex digits that follow, and
// the 'a' of "and" is one.
const std::string kTabs =
    "\tA tab, a form feed\x0C"
    "and a page break ~ in one line.";
const std::string kDictionary = "Codes \x7F\x80\x90\xA0\xC0\xE0\xFE expand in a compressed image.";
const std::string kLiteral = "\x01\xC9\xCD\xCD\xCD\xBB literal box \xBA\xB0\xB1\xB2";
const std::string kAttrRuns = "\x1B\x1F=\x28\x70 \x0A\x0E\xB0\x14";    // attr, char, count triples
// The explicit length keeps the leading zero, which would otherwise end the string. The pairs give
// 9 stars, 5 blanks and 32 dashes.
const std::string kPlainRuns = std::string("\x00*\x09 \x05-\x20", 7);  // char, count pairs
const std::string kEscapedRun = std::string("\x1B\x1F\x00\x00\x33\x05", 6);  // 0,0,'3': a 13

// The length counts stored bytes, the two attribute codes included: 255 bytes hold 253 characters
// of text.
std::string LongLine(char fill, int length) {
  std::string s = "\x06Long\x05 ";
  while (static_cast<int>(s.size()) < length) s += fill;
  return s;
}

void AddSection(ImageSpec& doc, const std::string& title) {
  doc.sections.push_back({title, static_cast<uint16_t>(doc.lines.size() + 1)});
}

}  // namespace

ImageSpec MultiSectionDocument(bool sections, int more_sections, int title_width) {
  ImageSpec doc;
  doc.Title = "Fuzz Fixture";
  doc.Headings = {"A document for the fuzzers", "with every line kind", "and six sections"};
  for (int i = 1; i <= 10; ++i)
    doc.InfoLines.push_back("Info line " + std::to_string(i) + std::string(i == 10 ? 46 : i, '.'));
  doc.LeftMargin = 2;
  doc.MenuStyle = 12;
  doc.BackdropOn = 0;

  auto& l = doc.lines;
  if (sections) AddSection(doc, "Introduction");
  for (int i = 1; i <= 30; ++i) l.push_back("Introduction line " + std::to_string(i));
  l.push_back(kHighlights);
  l.push_back(kTabs);
  l.push_back("-C-A line for the screen only.");
  if (sections) AddSection(doc, "Programs");
  l.push_back("[X:true]Run the true program");
  l.push_back("Between two program lines.");
  l.push_back("[X -P:true first second]Run it without a pause");
  l.push_back("[X -S:true]Run it without swapping");
  l.push_back("[X -P -S:missing.exe]A program that is not there");
  l.push_back("[X:true]Run it again");
  for (int i = 1; i <= 10; ++i) l.push_back("Program section line " + std::to_string(i));
  if (sections) AddSection(doc, "Pictures");
  l.push_back(kAttrRuns);
  l.push_back(kPlainRuns);
  l.push_back(kEscapedRun);
  l.push_back(kLiteral);
  l.push_back(kDictionary);
  l.push_back("");
  if (sections) AddSection(doc, "Long lines");
  l.push_back(LongLine('x', 255));
  l.push_back(LongLine('y', 120));
  l.push_back(LongLine('z', 200) +
              "\x10"
              "end\x11");
  l.push_back(std::string(30, '\t'));
  if (sections) AddSection(doc, "Searching");
  for (int i = 1; i <= 40; ++i)
    l.push_back(i % 7 == 0 ? "a needle in line " + std::to_string(i) : "hay " + std::to_string(i));
  if (sections) AddSection(doc, "The end");
  l.push_back("~A page starts here.");
  for (int i = 1; i <= 20; ++i) l.push_back("Closing line " + std::to_string(i));
  l.push_back("The last manuscript line.");
  for (int k = 1; k <= more_sections; ++k) {
    std::string title = "Chapter " + std::to_string(k) + " ";
    // Pads with a letter and never shortens: "Chapter 10 " has 11 characters, so a width of 12
    // adds one 'k', and a width of 5 leaves it whole.
    title.resize(std::max<size_t>(title.size(), title_width), static_cast<char>('a' + k % 26));
    AddSection(doc, title);
    l.push_back("The first line of chapter " + std::to_string(k));
    l.push_back("needle " + std::to_string(k));
  }

  doc.backdrop = {kAttrRuns, "Backdrop text behind the menu.", kPlainRuns};
  return doc;
}

ImageSpec TwoBlockDocument() {
  ImageSpec doc;
  doc.blocks = 2;
  doc.Compressed = 0;
  doc.Title = "Two blocks";
  doc.sections = {{"First half", 1}, {"Second half", 200}};
  // With a terminator each, these lines take about 98,000 bytes.
  for (int i = 1; i <= 400; ++i)
    doc.lines.push_back(std::to_string(i) + " " +
                        std::string(240, static_cast<char>('a' + i % 26)));
  doc.lines.push_back(kAttrRuns);
  doc.lines.push_back(kHighlights);
  doc.backdrop = {"Backdrop"};
  return doc;
}

ImageSpec SevenBlockDocument() {
  ImageSpec doc = MultiSectionDocument();
  doc.blocks = 7;
  doc.Compressed = 0;
  // These lines add 395,473 bytes with their terminators, on top of the multi-section text.
  for (int i = 1; i <= 1580; ++i)
    doc.lines.push_back(std::to_string(i) + " " +
                        std::string(245, static_cast<char>('a' + i % 26)));
  doc.lines.push_back("needle in the last block");
  return doc;
}

std::vector<uint8_t> LayOut(const ImageSpec& doc) {
  ImageLayout layout;
  std::string error;
  if (!WriteImage(doc, &layout, &error)) FuzzFailure("fixture does not lay out: " + error);
  return layout.bytes;
}

void UseMemoryTempDir() {
  struct stat shm;
  // A TMPDIR that is already set wins. The call has to come before the first temporary directory
  // is made.
  if (std::getenv("TMPDIR") == nullptr && stat("/dev/shm", &shm) == 0 && S_ISDIR(shm.st_mode))
    setenv("TMPDIR", "/dev/shm", 1);
}

void FuzzFailure(const std::string& message) {
  std::fprintf(stderr, "FUZZ CHECK FAILED: %s\n", message.c_str());
  // abort need not flush open streams, so the message is pushed out first.
  std::fflush(stderr);
  std::abort();
}
