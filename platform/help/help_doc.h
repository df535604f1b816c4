// What the help viewer shows: help files read into topics, and pages of styled lines with
// links, made from a topic (wrapped to a width) or from a manual page.
#pragma once
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace platform::help {

struct Topic {
  std::string name;
  std::optional<uint32_t> context;
  std::string title;
  std::vector<std::string> keywords;
  std::vector<std::string> lines;  // as written, links still in braces
  int line_no = 0;                 // where it begins in the file
};

struct HelpFile {
  std::vector<Topic> topics;  // in file order; the first is the index
  const Topic* by_name(const std::string& name) const;
  const Topic* by_context(uint32_t context) const;
};

// Reads the text of a help file. On a malformed file, error says "LINE: what" of the first
// fault and nothing is returned.
std::optional<HelpFile> parse_help(const std::string& text, std::string& error);

// A run of text in one style; link is an index into Page::links, or -1.
struct Span {
  std::string text;
  unsigned attrs = 0;  // ATTR_BOLD, ATTR_UNDERLINE
  int link = -1;
};
using PageLine = std::vector<Span>;

struct Page {
  std::string title;
  std::vector<PageLine> lines;
  std::vector<std::string> links;  // the targets: a topic's name, or "man:NAME" for a manual page
};

// A topic laid out for a width in cells: paragraphs wrapped, lines that begin with a blank kept
// as they are, links shown in their text.
Page render_topic(const Topic& t, int width);

// The manual's page of a name, from the sections 2, 3 and then the others, formatted for a
// width by man (no pager; overstrikes become bold and underline); nothing when there is none.
std::optional<Page> manual_page(const std::string& name, int width);
// The names of the pages of sections 2 and 3 that begin with prefix (all of them for an empty
// one), sorted, as a page of links.
Page manual_index(const std::string& prefix);
// The names of the pages of sections 2 and 3, sorted.
std::set<std::string> manual_names();
// A page of links to these manual pages under a title.
Page manual_links(const std::string& title, const std::vector<std::string>& names);
// A manual page's text with its overstrikes ("x\bx" bold, "_\bx" underline) as spans.
std::vector<PageLine> overstruck_lines(const std::string& text);

}  // namespace platform::help
