#include <gtest/gtest.h>

#include <string>

#include "page.h"

namespace {

// Nothing that goes into the page's data can end its script element or
// start markup, whatever the text.
TEST(PageEscape, JsonStringsCannotEndTheScript) {
  EXPECT_EQ(R"("a\"b\\c")", page::jsonString("a\"b\\c"));
  EXPECT_EQ(R"("\u003c/script\u003e\u0026")", page::jsonString("</script>&"));
  EXPECT_EQ(R"("line\u000aend\u0000")", page::jsonString(std::string("line\nend\0", 9)));
  EXPECT_EQ(R"("That graph is a bipartite graph")",
            page::jsonString("That graph is a bipartite graph"));
}

// A byte past ASCII is text, not a control character: UTF-8 reaches the page
// as it is.
TEST(PageEscape, JsonStringsKeepUtf8) {
  EXPECT_EQ("\"caf\xc3\xa9 \xe2\x80\x93\"", page::jsonString("caf\xc3\xa9 \xe2\x80\x93"));
}

TEST(PageEscape, HtmlTextHoldsNoMarkup) {
  EXPECT_EQ("&lt;b&gt; &amp; &quot;q&quot; 'a'", page::htmlText("<b> & \"q\" 'a'"));
}

}  // namespace
