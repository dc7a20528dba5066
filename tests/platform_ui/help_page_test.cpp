// The help file's plain text as the help window's page of rich text.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "platform/ui/help_page.h"

namespace kiv {
namespace {

bool Has(const std::string& html, const std::string& part) { return html.find(part) != std::string::npos; }

constexpr const char* kSmallHelp =
    "KIV HELP\n"
    "========\n"
    "\n"
    "Kiv is a date\n"
    "reminder & more.\n"
    "\n"
    "Contents\n"
    "--------\n"
    "  1.  What Kiv does\n"
    "  2.  Files <and> folders\n"
    "\n"
    "1. WHAT KIV DOES\n"
    "================\n"
    "\n"
    "It checks your dates (see section 2, not section 9).\n"
    "  Events      A notice tied\n"
    "              to a date.\n"
    "\n"
    "File\n"
    "----\n"
    "  Close   Quit Kiv.\n"
    "\n"
    "2. FILES <AND> FOLDERS\n"
    "======================\n"
    "Back to section 1.\r\n";

TEST(HelpPage, HeadingsContentsAndLinksComeFromThePlainText) {
    const std::string html = HelpTextToHtml(kSmallHelp);
    // The title, and each section's heading with the words of the contents list, anchored.
    EXPECT_TRUE(Has(html, "<h1>KIV HELP</h1>"));
    EXPECT_TRUE(Has(html, "<h2><a name=\"section-1\"></a>1. What Kiv does</h2>"));
    EXPECT_TRUE(Has(html, "<h2><a name=\"section-2\"></a>2. Files &lt;and&gt; folders</h2>"));
    EXPECT_TRUE(Has(html, "<h3>File</h3>"));
    // The contents list links to the sections.
    EXPECT_TRUE(Has(html, "<li><a href=\"#section-1\">1. What Kiv does</a></li>"));
    EXPECT_TRUE(Has(html, "<li><a href=\"#section-2\">2. Files &lt;and&gt; folders</a></li>"));
    // Lines run together into a paragraph; markup characters show as they are.
    EXPECT_TRUE(Has(html, "<p>Kiv is a date reminder &amp; more.</p>"));
    // "section N" links where the section exists, and only there.
    EXPECT_TRUE(Has(html, "(see <a href=\"#section-2\">section 2</a>, not section 9)."));
    EXPECT_TRUE(Has(html, "<p>Back to <a href=\"#section-1\">section 1</a>.</p>"));
    // Indented lines keep their lines and columns.
    EXPECT_TRUE(Has(html, "<pre>  Events      A notice tied\n              to a date.</pre>"));
    EXPECT_TRUE(Has(html, "<pre>  Close   Quit Kiv.</pre>"));
    // No underline is left on the page.
    EXPECT_FALSE(Has(html, "==="));
    EXPECT_FALSE(Has(html, "---"));
}

TEST(HelpPage, KivsHelpFileHasAHeadingForEveryEntryOfItsContents) {
    std::ifstream in(std::string(KIV_SOURCE_DIR) + "/src/resources/kiv.hlp", std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ASSERT_FALSE(text.empty());
    const std::string html = HelpTextToHtml(text);
    int entries = 0;
    for (int n = 1; Has(html, "<a href=\"#section-" + std::to_string(n) + "\">" + std::to_string(n) + ". "); ++n) {
        ++entries;
        EXPECT_TRUE(Has(html, "<a name=\"section-" + std::to_string(n) + "\"></a>")) << "section " << n;
    }
    EXPECT_GE(entries, 10);
    EXPECT_FALSE(Has(html, "==="));
}

}  // namespace
}  // namespace kiv
