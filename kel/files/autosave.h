// Autosave files.
#pragma once
#include "kel/kel.h"

// Deletes the buffer's autosave file and forgets its name, except while the session ends under
// the editor with the buffer modified: nobody was asked, and the file may be the only copy.
void DELETE_AUTOSAVE(BUFFER* b);
