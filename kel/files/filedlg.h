// What the file dialogs share: an item's whole text, and the lists of files and directories.
#pragma once
#include <string>

#include "kel/kel.h"

std::string DLG_TEXT(HWND dialog, int id);  // the item's text, of any length
// Lists the files matching spec (whose directory part becomes the current directory) in the
// list box files, the current directory in the static dir and the directories in the list box
// dirs; false when spec's directory is not there. spec keeps its name part.
bool DLG_LIST(HWND dialog, std::string& spec, int files, int dir, int dirs);
// The selection of a list box made by DLG_LIST: a file name, or a directory as "name/".
std::string DLG_SELECTION(HWND dialog, int list);
// A notification of the directory list dirs: a selection puts the directory before the file
// name typed in the item name (or before spec); a double click lists that directory. True
// when it was listed, so that the caller shows spec in the name item.
bool DLG_DIRECTORY_CHOICE(HWND dialog, WORD code, int name, int files, int dir, int dirs,
                          const std::string& spec);
// Shows text in the name item, all of it selected (selmsg: EM_SETSEL for an edit field,
// CB_SETEDITSEL for a combo box), and gives the item the focus.
void DLG_SHOWNAME(HWND dialog, int name, const std::string& text, UINT selmsg);
