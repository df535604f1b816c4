// The settings and the session: CONFIG and the history lists read from kel.ini in the editor's
// home at start-up and written back at the end, with a record for each view when the setting
// restoresession is on.
#pragma once
#include <string>
#include <vector>

#include "kel/files/session_layout.h"

// The settings file: home + "kel.ini".
std::string INI_PATH();

// Reads CONFIG and the history lists from the settings file, or sets the defaults.
void RESTOREDEFAULTS();
// Writes the settings file anew, whole: the settings, the lists and, when restoresession is on,
// the session. Another copy reading it meanwhile sees the old file or the new one, never a mix.
void SAVE_SESSION();
// The session records of the views, in view-list order; untitled buffers have none.
std::vector<FileInfo> SAVE_FILE_INFO();
// Reopens the files of the session: 1 when the session was read (even with no usable record),
// 0 when the file is missing or its header does not allow records.
int RESTORE_ALL_FILES();
