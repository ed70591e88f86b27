/*
 * Checks the local HTML page that carries a form post into the browser. Write puts the text that
 * Html builds into a file and returns a result that tests true on success, with the file, its link
 * and an error. The link must then pass NativeHostPage::IsOpenableLink, so the page writer and the
 * link check have to agree on folder and file name. Tests that write a page remove it at their
 * end.
 */
#include "platform/host/LocalFormPage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/host/NativeHostPage.h"

using Engine::LocalFormPage;

namespace {

// Binary mode keeps line ends as they are, so the comparison with Html is byte for byte. A file
// that does not open reads as empty text.
std::string Read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(LocalFormPageTest, WritesAPageThatPostsEveryFieldEscapedToTheAddress) {
    // Names need escaping as much as values do, so the second field has a name that would close
    // its attribute and open a script tag.
    const LocalFormPage::Written page = LocalFormPage::Write(
        "https://shop.example/basket?a=1&b=\"2\"",
        {{"products", "1280-10,2,<b>1240-10</b>,1"}, {"x\"><script>alert(1)</script>", "'&'"}});
    ASSERT_TRUE(page) << page.error;
    const std::string html = Read(page.file);
    EXPECT_EQ(html, LocalFormPage::Html("https://shop.example/basket?a=1&b=\"2\"",
                                        {{"products", "1280-10,2,<b>1240-10</b>,1"},
                                         {"x\"><script>alert(1)</script>", "'&'"}}));
    EXPECT_NE(html.find("<body onload=\"document.forms[0].submit()\">"), std::string::npos);
    EXPECT_NE(html.find("<form method=\"post\" "
                        "action=\"https://shop.example/basket?a=1&amp;b=&quot;2&quot;\">"),
              std::string::npos)
        << html;
    EXPECT_NE(html.find("<input type=\"hidden\" name=\"products\" "
                        "value=\"1280-10,2,&lt;b&gt;1240-10&lt;/b&gt;,1\">"),
              std::string::npos)
        << html;
    // The ampersand in the value becomes &amp; once, while those of the &#39; entities around it
    // are left alone.
    EXPECT_NE(html.find("name=\"x&quot;&gt;&lt;script&gt;alert(1)&lt;/script&gt;\" "
                        "value=\"&#39;&amp;&#39;\""),
              std::string::npos)
        << html;
    EXPECT_EQ(html.find("<script>"), std::string::npos);
    EXPECT_EQ(page.file.parent_path(), LocalFormPage::Folder());
    std::filesystem::remove(page.file);
}

TEST(LocalFormPageTest, OnlyAWebAddressIsPostedTo) {
    for (const char* action : {"file:///etc/passwd", "javascript:alert(1)", "", "https://",
                               "https://shop.example/a b"}) {
        const LocalFormPage::Written page = LocalFormPage::Write(action, {{"products", "1"}});
        EXPECT_FALSE(page) << action;
        EXPECT_TRUE(page.link.empty()) << action;
    }
}

TEST(LocalFormPageTest, TheDesktopOpensItsOwnPagesAndNoOtherLocalFile) {
    const LocalFormPage::Written page =
        LocalFormPage::Write("https://shop.example/post", {{"products", "1"}});
    ASSERT_TRUE(page) << page.error;
    EXPECT_EQ(page.link.rfind("file://", 0), 0u) << page.link;
    EXPECT_TRUE(Engine::NativeHostPage::IsOpenableLink(page.link)) << page.link;
    // Keeps the final slash, so the names below are tried in the very folder that is allowed.
    const std::string folder = page.link.substr(0, page.link.rfind('/') + 1);
    // Near misses of an accepted link: another file name or extension, a step out of the folder, a
    // different folder, and a query or fragment after the real name.
    for (const std::string& other :
         {folder + "basket-x.html", folder + "other.html", folder + "basket-1.sh",
          folder + "../basket-1.html", std::string("file:///tmp/basket-1.html"), page.link + "?q",
          page.link + "#"}) {
        EXPECT_FALSE(Engine::NativeHostPage::IsOpenableLink(other)) << other;
    }
    std::filesystem::remove(page.file);
}

}  // namespace
