// Find Files Containing and List Files Containing: the files of some file patterns that hold
// a text or pattern, remembered (at most 128) and opened one by one at the first match.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "kel/resources/dialog_grep.h"
#include "platform/win.h"

constexpr int NMAXGREPFILES = 128;

struct GREPENTRY {
  std::string path;  // full, as the file system spells it
  uint16_t opened = 0;
};

extern std::string GREP_ARG;       // the pattern of the last search
extern std::string GREP_FILESPEC;  // its file patterns, separated by blanks
extern std::vector<GREPENTRY> GREPLIST;
extern int16_t NGREPFILES, NOPENED;
extern std::string SZSELECTEDFILE;
extern int NGREPUNREAD;  // files of the last search that could not be read

// The files the patterns name, in order, each once: a directory part is searched, a
// name part after "**/" also in every folder below (links to folders not followed); a
// pattern whose directory does not exist gives nothing. Full paths.
std::vector<std::string> GREP_FILES(const std::string& specs);

// Prepares the search of GREP_ARG with the options (GREPEXACT, GREPMAGIC from the settings); 0
// when the pattern does not compile (PATERROR says why).
int PREPARE_GREP();
// 1 when some line of the file holds the prepared pattern, 0 when none does, -1 when the file
// cannot be read.
int SEARCHFILE(const std::string& path);

// Fits a path into width cells: the path, or its first three characters, "..." and its end
// from a "/"; empty when even the start does not fit.
std::string SHORTENPATHNAME(const std::string& path, int width);

void FIND_FILES();
void LIST_FILES();

// Dialogs: 23 (the search), 24 (the list), "GrepStatus" (2, modeless, while searching).
constexpr WPARAM GREPTAG = 1991;
BOOL GREPDLG(HWND dlg, UINT msg, WPARAM wp, LPARAM lp);
BOOL FILELISTDLG(HWND dlg, UINT msg, WPARAM wp, LPARAM lp);
BOOL GREPSTATUSDLG(HWND dlg, UINT msg, WPARAM wp, LPARAM lp);
