// Autosave files: a whole copy of a modified buffer in the editor's home ("~N.sav"), headed by a
// line naming the buffer's file and the time, written with the buffer's own line ends. The user's
// file is never touched. The file is created private (0600) under a name no file had, locked
// (flock) for as long as this copy owns it, and each autosave replaces it whole, so a crash
// during one keeps the last good copy.
#pragma once
#include <string>

#include "kel/kel.h"

// Autosaves the buffer now, whatever its counters; the buffer stays modified.
void AUTOSAVE(BUFFER* b);
// Chooses the buffer's autosave file name, creating the file; 0 when none can be created.
int MAKE_ASNAME(BUFFER* b);
// Writes the autosave file of b under name, replacing it whole; reports its failures itself.
// 1 when written.
int AS_WRITE_FILE(BUFFER* b, const std::string& name);
// Deletes the buffer's autosave file and forgets its name, except while the session ends under
// the editor with the buffer modified: nobody was asked, and the file may be the only copy.
void DELETE_AUTOSAVE(BUFFER* b);

// The first line of an autosave file, without its line end.
std::string AUTOSAVE_HEADER(const BUFFER* b);

// The triggers, after every handled input and on the frame's timer: a buffer with as many
// changes as the setting asnchanges, and each buffer changed longer ago than asinterval.
void AUTOSAVE_CHECKS();

// The session ends under the editor (the terminal went, a signal to end, a fatal error): every
// modified buffer is autosaved now, whatever the settings, and without a question or a message.
void AUTOSAVE_ENDING();
