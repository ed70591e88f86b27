/*
 * Pins which HTML MailHtml::Clean lets through, and how a mail from SceneMail::Compose reads when
 * the body it was given is left unfinished. The first two tests compare the cleaned text character
 * by character, so they also fix the spelling of the output: quotes, entities, semicolons and
 * closing tags. The last one goes through Compose with the seed catalogue and looks at the place
 * where body and footer meet.
 */
#include "backend/MailHtml.h"

#include <gtest/gtest.h>

#include <string>

#include "BackendTestSupport.h"
#include "backend/SceneMail.h"

namespace {

using KorvanServer::MailHtml;

// The body the configurator itself sends, with a dealer's texts and logo around the table.
TEST(MailHtmlTest, TheClientsOwnBodyPassesUnchanged) {
    // The text is already spelled the way Clean writes it: double quotes, a semicolon after each
    // style declaration, &amp; for an ampersand. A style ending without its semicolon would come
    // back with one, as the "color: red" case below shows.
    const std::string body =
        "<div class=\"email-pre-table\" style=\"padding-bottom: 12px;\">Her er din indretning"
        "</div><br><div class=\"dealer-pre-text\" style=\"padding: 20px 0px;\">Velkommen hos "
        "<b>Vamo</b> &amp; co.</div><table cellspacing=\"0\" cellpadding=\"10\" border=\"0\"><tr>"
        "<td width=\"50\"><div class=\"product-count\">2</div></td><td width=\"300\"><div "
        "align=\"left\" class=\"product-name\">Nordvik skab 80 cm</div></td><td width=\"180\">"
        "<div align=\"right\" class=\"product-id\">1280-31 / 5521</div></td><td width=\"120\">"
        "<div align=\"right\" class=\"product-price\">9.980,-</div></td></tr></table><div "
        "class=\"dealer-post-text\" style=\"margin: 20px 0px;\">Se <a "
        "href=\"https://vamo.example/butik\">butikken</a> eller skriv til <a "
        "href=\"mailto:salg@vamo.example\">salg</a></div><img class=\"dealer-image\" "
        "src=\"https://vamo.example/logo.png\"> <br><div class=\"email-post-table\" "
        "style=\"padding: 12px 0px;\">Tak</div><br>";
    EXPECT_EQ(MailHtml::Clean(body), body);
}

TEST(MailHtmlTest, OnlyTheTableAndTextFormattingSurvive) {
    // Each pair is the input and the expected result. A link is judged after its entities are
    // decoded: &#115; is an "s" and &#x09; a tab, so both spell javascript: and lose the href,
    // while the tag and its text stay. Script and style take their text with them, to the end of
    // the input when unclosed, but form and input lose only their tags. Of two class attributes
    // the first counts, and a tag that never reaches its ">" becomes text.
    const std::pair<std::string, std::string> cases[] = {
        {"a<script>alert(1)</script>b", "ab"},
        {"a<SCRIPT src=x>alert(1)", "a"},
        {"<style>p{display:none}</style>x", "x"},
        {"<iframe src=\"https://evil.example\"></iframe>x", "x"},
        {"<form action=\"https://evil.example\"><input name=p>x</form>", "x"},
        {"<img src=x onerror=alert(1)>", "<img>"},
        {"<div onclick=\"alert(1)\" class=\"c\">x</div>", "<div class=\"c\">x</div>"},
        {"<a href=\"javascript:alert(1)\">x</a>", "<a>x</a>"},
        {"<a href=\"java&#115;cript:alert(1)\">x</a>", "<a>x</a>"},
        {"<a href=\"jav&#x09;ascript:alert(1)\">x</a>", "<a>x</a>"},
        {"<a href=\" javascript:alert(1)\">x</a>", "<a>x</a>"},
        {"<a href=\"data:text/html,x\">x</a>", "<a>x</a>"},
        {"<a href='HTTPS://ok.example/?a=1&amp;b=2'>x</a>",
         "<a href=\"HTTPS://ok.example/?a=1&amp;b=2\">x</a>"},
        {"<img src=\"cid:screenshot\">", "<img src=\"cid:screenshot\">"},
        {"<div style=\"position: absolute; top: 0; color: red\">x</div>",
         "<div style=\"color: red;\">x</div>"},
        {"<div style=\"background-color: url(https://t.example/p)\">x</div>", "<div>x</div>"},
        {"<div style=\"margin: -500px\">x</div>", "<div>x</div>"},
        {"<td width=\"50\" height=\"x\">", "<td width=\"50\"></td>"},
        {"<div class=\"a\" class=\"b\">", "<div class=\"a\"></div>"},
        {"<div title=\"x\"\">", "<div></div>"},
        {"<svg><script>alert(1)</script></svg>y", "y"},
        {"<p>1 < 2 > 0</p>", "<p>1 &lt; 2 &gt; 0</p>"},
        {"<b><i>x</b>y", "<b><i>x</i></b>y"},
        {"</div></table>x", "x"},
        {"<table><tr><td>open", "<table><tr><td>open</td></tr></table>"},
        {"x<!-- hidden -->y", "xy"},
        {"x<!--", "x"},
        {"x<!DOCTYPE html><?php ?>y", "xy"},
        {"<div", "&lt;div"},
        {"<a href=\"https://ok.example\"", "&lt;a href=\"https://ok.example\""},
    };
    for (const auto& [html, clean] : cases) {
        EXPECT_EQ(MailHtml::Clean(html), clean) << html;
    }
}

// Whatever the body leaves open, the scene id the server writes after it is shown.
TEST(MailHtmlTest, TheServersFooterFollowsTheBodyInTheMail) {
    const KorvanServer::Catalogue& catalogue = BackendTesting::SeedCatalogue();
    const KorvanServer::DealerEntry* dealer = catalogue.FindDealer("");
    ASSERT_NE(dealer, nullptr);
    // Table, row, cell, link, bold and a comment are all open at the end of this body. Passed on
    // as it is, the comment would swallow the footer written after it.
    const KorvanServer::SceneMailInput input{
        "kunde@example.dk",
        "0123456789abcdef0123456789abcdef",
        1,
        "<table><tr><td><a href=\"https://x.example\"><b>Tilbud<!--",
        "",
        {}};
    const std::string html = KorvanServer::SceneMail::Compose(input, *dealer, catalogue).html;
    // The open tags are closed from the innermost outwards, b, a, td, tr, table, and the
    // unfinished comment is gone before the footer starts.
    EXPECT_NE(html.find("<table><tr><td><a href=\"https://x.example\"><b>Tilbud</b></a></td></tr>"
                        "</table>\n<p class=\"korvan-scene-id\">"),
              std::string::npos)
        << html;
}

}  // namespace
