// The settings and the session. Stand-in until the settings file is read and written: the
// defaults only, and no session.
#pragma once

// The settings' defaults and empty history lists (the settings file is not read yet).
void RESTOREDEFAULTS();
// Writes nothing yet.
void SAVE_SESSION();
// Reopens nothing yet.
void RESTORE_ALL_FILES();
