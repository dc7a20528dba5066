// The help file as the help window shows it: the plain text of kiv.hlp turned into a page
// of rich text (HTML), so that the one source reads well in a text editor and in the window.
#pragma once

#include <string>
#include <string_view>

namespace kiv {

// The anchor of section N's heading, which the contents and "section N" link to.
std::string HelpSectionAnchor(int number);

// The help text (UTF-8) as a page:
// - a line underlined with "=" is a heading: the first the page's title, "N. TITLE" the
//   heading of section N, shown with the words the contents list gives it;
// - a line underlined with "-" is a sub-heading;
// - the entries "N.  Text" under the heading "Contents" become links to their sections, and
//   "section N" in the text links to section N when there is one;
// - lines without indentation run together into paragraphs; a block of indented lines
//   keeps its lines and columns as written (tables, commands, lists of terms).
// Text that looks like markup is shown as it is.
std::string HelpTextToHtml(std::string_view text);

}  // namespace kiv
