// Tags: finding a name's line in a tag file (the editor's own format, and the one Linux tag
// generators write), and going to the definition it names.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "kel/resources/dialog_tags.h"
#include "platform/win.h"

extern std::string TAG_FILE;  // the tag file in use; empty until the default is copied in
extern std::string TAG_ARG;   // the name last looked up

// Where a tag line says the definition is. text is matched literally against source lines:
// from the line's start when anchored_start, to its end (trailing blanks and tabs of the source
// aside) when anchored_end. A line number (from 1) is used instead when above 0.
struct TAGENTRY {
  std::string file;
  std::string text;
  bool anchored_start = true;
  bool anchored_end = true;
  unsigned long lineno = 0;
};

// The rest of the first line of tags that defines name (behind the name and its separator);
// exact compares the name case-sensitively, else A-Z fold. Lines "!_TAG_..." are skipped; a
// file marked sorted is searched by bisection. 1 when found.
int FIND_TAG_LINE(std::string_view tags, std::string_view name, int exact, std::string* rest);
// Cuts the rest of a tag line into the entry; 0 when it names no file.
int PARSE_TAG_REST(std::string_view rest, TAGENTRY* out);
// The tag file to read for name: an absolute name as it stands; a relative one from the current
// directory, or else from the nearest parent directory that holds it. Empty when none exists.
std::string LOCATE_TAG_FILE(const std::string& name);
// The source file of an entry: absolute as it stands; relative from the current directory, or,
// where no such file exists, from the tag file's directory.
std::string TAG_SOURCE_PATH(const std::string& file, const std::string& tagfile);
// 1 when the line's text (n bytes) is the definition the entry describes.
int TAG_LINE_MATCHES(const TAGENTRY& e, const char* text, size_t n);

// The commands.
void GOTO_TAG();      // asks for the name (dialog 19)
void CTAG();          // the identifier at the cursor
void GOTO_TAG_ARG();  // looks up TAG_ARG in TAG_FILE and goes to the definition
// The tag line of TAG_ARG in TAG_FILE, the rest behind the name in out; 1 when found.
int GET_TAG_LINE(std::string* out);

// Dialog 19, "Goto Tag".
BOOL GOTOTAGDLG(HWND dlg, UINT msg, WPARAM wp, LPARAM lp);
