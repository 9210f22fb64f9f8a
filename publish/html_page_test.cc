/*
 * Checks the base64 digits against known strings and the made pages against small viewer pages
 * written out here, so that a change outside the replaced elements shows as well.
 */
#include "publish/html_page.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<uint8_t> Bytes(std::string_view s) { return {s.begin(), s.end()}; }

// The cases cover groups of one, two and three bytes, and four bytes for a full group followed by
// a padded one. The last string is given its length because it holds a zero byte.
TEST(Base64, GroupsAndPadding) {
  struct Case {
    std::string bytes;
    const char* want;
  };
  const Case cases[] = {{"", ""},
                        {"M", "TQ=="},
                        {"Ma", "TWE="},
                        {"Man", "TWFu"},
                        {std::string("\xff\xfe\x00\x01", 4), "//4AAQ=="}};
  for (const Case& c : cases) EXPECT_EQ(Base64(Bytes(c.bytes)), c.want) << c.want;
}

// The viewer's own script follows the document, so replacing up to the last end tag instead of the
// nearest would lose it.
const std::string kPage =
    "<html><head><title>docview</title></head><body>"
    "<script id=\"document\" type=\"application/octet-stream\">OLD</script>"
    "<script>viewer()</script></body></html>";

TEST(MakeHtmlPage, TheImageTakesTheDocumentsPlaceAndTheTitleTheTitles) {
  std::string page, error;
  ASSERT_TRUE(MakeHtmlPage(kPage, Bytes("Man"), {}, "R&D <guide>", &page, &error)) << error;
  EXPECT_EQ(page,
            "<html><head><title>R&amp;D &lt;guide&gt;</title></head><body>"
            "<script id=\"document\" type=\"application/octet-stream\">TWFu</script>"
            "<script>viewer()</script></body></html>");
  // A page made so is a web viewer again: its document is replaced.
  std::string again;
  // The made page serves as the viewer page here, which works because its start tag is kept and
  // only the content is replaced.
  ASSERT_TRUE(MakeHtmlPage(page, Bytes("M"), {}, "other", &again, &error)) << error;
  EXPECT_NE(again.find(">TQ==</script>"), std::string::npos);
  EXPECT_EQ(again.find("TWFu"), std::string::npos);
}

TEST(MakeHtmlPage, AHelpTextGoesToItsOwnPlaceAndAnEmptyOneKeepsThePages) {
  // The help element is put last, so the end of the page shows its content.
  const std::string viewer =
      kPage + "<script id=\"help\" type=\"application/octet-stream\">SGk=</script>";
  std::string page, error;
  ASSERT_TRUE(MakeHtmlPage(viewer, Bytes("Man"), Bytes("Ma"), "t", &page, &error)) << error;
  EXPECT_TRUE(page.ends_with("type=\"application/octet-stream\">TWE=</script>"));
  ASSERT_TRUE(MakeHtmlPage(viewer, Bytes("Man"), {}, "t", &page, &error)) << error;
  EXPECT_TRUE(page.ends_with(">SGk=</script>"));
  // The document has a place in this page but the help text has none, and that alone makes the
  // call fail.
  EXPECT_FALSE(MakeHtmlPage(kPage, Bytes("Man"), Bytes("Ma"), "t", &page, &error));
  EXPECT_EQ(error, "this web viewer page has no place for a help text");
}

TEST(MakeHtmlPage, APageWithoutOneClosedPlaceIsRefused) {
  // The tag is spelled out instead of taken from the header's constant, so a change to the
  // constant fails here.
  const std::string place = "<script id=\"document\" type=\"application/octet-stream\">";
  struct Case {
    std::string page;
    const char* error;
  };
  const Case cases[] = {
      {"<html>docview</html>", "not a web viewer page: it has no place for the document"},
      {place + "</script>" + place + "</script>",
       "not a web viewer page: it has more than one place for the document"},
      {"<html>" + place, "not a web viewer page: its place for the document is not closed"},
  };
  // Fresh strings for each case keep a message of the case before from passing for this one.
  for (const Case& c : cases) {
    std::string page, error;
    EXPECT_FALSE(MakeHtmlPage(c.page, Bytes("x"), {}, "t", &page, &error)) << c.page;
    EXPECT_EQ(error, c.error);
  }
}

}  // namespace
