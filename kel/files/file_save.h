// Saving buffers: Save, Save As, Save All, Write Block and the backup toggle. Every line is
// written with the buffer's own line end; files are replaced whole (file_write.h).
#pragma once
#include <string>

#include "kel/kel.h"

extern std::string SAVENAME;    // the name chosen in dialog 10
extern std::string SAVEASSPEC;  // the file pattern of that dialog's file list
extern uint16_t MODE;           // dialog 10 serves Save As (0) or Write Block (1)
extern FILEID SAVEID;           // what the name chosen there led to when the user agreed

// Writes every line of b, each with b's line end, to the open file; 0 when a write falls short.
// Lines of any length are written whole.
int WRITE_OUT(BUFFER* b, int fd);

int SAVEBUFFER(BUFFER* b);  // 1 when saved, or when there was nothing to save
int SAVEFILE(HWND window);  // saves the buffer of the window's view; 1 when saved
int SAVEAS(HWND window);    // asks for a name, makes it the buffer's and saves; 1 when saved
void SAVE_FILE();           // the Save command: under the buffer's name, or through Save As
int SAVEALL();              // saves every modified buffer; 1 when all were saved
void SAVE_ALL();            // "save_all"
void TOGGLE_BACKUP();       // "toggle_backup"

void WRITEBLOCK();                 // the Write Block command
int WRITE_BLOCK(const char* name);  // writes the current view's marked block to the file

// A regular file of that name exists.
int FILE_EXISTS(const char* name);
