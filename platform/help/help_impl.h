// The help viewer's state, shared by the engine (what to show) and the window (showing it).
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/help/help_doc.h"
#include "platform/types.h"

namespace platform::help {

struct Shown {
  Page page;
  int top = 0;         // the first line in view
  int selected = -1;   // the link chosen with Tab, or -1
  std::string target;  // what the page is made from (a topic's name, "man:NAME"), or empty
  int width = 0;       // the width it was laid out for
};

struct Viewer {
  HWND hwnd = 0;
  std::string file;               // the help file shown, or "man:"
  std::optional<HelpFile> doc;    // its topics (none for the manual)
  Shown now;
  std::vector<Shown> back;        // what Back returns to, the latest last
  bool searching = false;
  std::string query;
  HWND return_to = 0;  // where the focus was when help was last asked for
};

Viewer& viewer();
// Shows a page in the viewer (made when there is none, owned by owner); the page shown before
// goes on the Back list. A page with a target is laid out again for a new width.
void show(HWND owner, Page page, const std::string& target = "");
// The page of a link's target: a topic of the current file, or "man:NAME".
std::optional<Page> page_of(const std::string& target);
// The search results for the query: every topic whose title or a keyword holds it; in the
// manual, every page whose name holds it.
Page search_page(const std::string& query);
// The width a page is laid out for.
int page_width();
// Where the viewer is made on a screen of w by h cells: x, y, width and height of its box.
RECT viewer_place(int w, int h);

}  // namespace platform::help
