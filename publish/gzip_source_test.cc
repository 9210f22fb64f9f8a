/*
 * Packs texts with zlib in the gzip format, spoils or joins some of the results, and checks the
 * text or the message that Gunzip gives for each.
 */
#include "publish/gzip_source.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>

namespace {

// The gzip form of text, as `gzip -c` writes it.
std::string Gzip(const std::string& text) {
  z_stream z{};
  EXPECT_EQ(deflateInit2(&z, 9, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY), Z_OK);
  // deflate finishes in a single call only when the output has room for the whole stream, hence
  // the bound and some spare bytes.
  std::string out(deflateBound(&z, text.size()) + 32, '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
  z.avail_in = static_cast<uInt>(text.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  EXPECT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

TEST(Gunzip, ReadsWhatGzipWroteOrSaysWhatIsWrong) {
  const std::string text = "title: Packed\n---\nThe first line.\n";
  const std::string packed = Gzip(text);
  std::string damaged = packed;
  // The gzip header written here takes bytes 0 to 9, so byte 12 lies in the compressed data.
  damaged[12] ^= 0x55;
  struct Case {
    const char* what;
    std::string packed;
    std::string text;   // when read
    std::string error;  // the start of the message otherwise
  };
  // The cut takes 6 of the 8 trailer bytes: the whole text is unpacked by then and must still be
  // withheld.
  const Case cases[] = {
      {"one member", packed, text, ""},
      {"two members, one after the other", packed + Gzip("more\n"), text + "more\n", ""},
      {"an empty text", Gzip(""), "", ""},
      {"cut short", packed.substr(0, packed.size() - 6), "", "the compressed data is cut short"},
      {"damaged", damaged, "", "the compressed data is damaged"},
      {"too large", Gzip(std::string(kMaxUnpackedSource + 1, ' ')), "", "it unpacks to more than"},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(IsGzip(c.packed)) << c.what;
    // The old content of out shows whether Gunzip clears it on failure too; error starts empty, as
    // Gunzip needs.
    std::string out = "old", error;
    EXPECT_EQ(Gunzip(c.packed, &out, &error), c.error.empty()) << c.what << ": " << error;
    EXPECT_EQ(out, c.text) << c.what;
    EXPECT_EQ(error.substr(0, c.error.size()), c.error) << c.what;
  }
  EXPECT_FALSE(IsGzip(text));
  EXPECT_EQ(WithoutGzipSuffix("README.md.gz"), "README.md");
  EXPECT_EQ(WithoutGzipSuffix("NEWS"), "NEWS");
}

}  // namespace
