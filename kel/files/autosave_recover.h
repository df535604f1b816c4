// The autosave files that a copy of the editor left when it ended without saving (a crash, a
// closed terminal), offered at start-up. A file that a running copy holds locked is its own and
// is left alone.
#pragma once
#include <string>
#include <vector>

// One left-over autosave file, locked by this copy while it is offered.
struct LEFTOVER {
  std::string path;   // the autosave file
  std::string fname;  // the file it belongs to; empty for an untitled buffer
  std::string stamp;  // when it was written, as its header gives it
  int fd = -1;
};

// The left-over files in the editor's home, oldest first, each locked. A file of the autosave
// name that is empty and unlocked held nothing and is deleted.
std::vector<LEFTOVER> FIND_LEFTOVERS();

// Reads a header line into fname and stamp; false when it is not an autosave header.
bool PARSE_AUTOSAVE_HEADER(const std::string& line, std::string& fname, std::string& stamp);

// Opens the file as a view of its own: titled by the file it belongs to, modified, its text
// without the header; the buffer takes the autosave file over. 1 on success.
int RECOVER(LEFTOVER& f);

// Asks in one message box: Yes opens each file as a view, No keeps them for later, Cancel
// deletes them after a second question.
void OFFER_AUTOSAVES();
