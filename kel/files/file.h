// File-name helpers and the reports of files that cannot be opened.
#pragma once
#include <string>
#include <vector>

#include "kel/kel.h"

int ISWILD(const std::string& name);            // 1 when the name holds "*" or "?"
std::string FILENAME_ONLY(const std::string& path);   // the last name of the path
std::string EXTENSION_ONLY(const std::string& name);  // after the first full stop of the last name
// Appends "." and ext when the last name has no full stop and ext is neither empty nor wild;
// then drops one full stop that ends the name ("FOO." stands for FOO without an extension).
void ADDEXT(std::string& name, const std::string& ext);

// Why the file cannot be opened for reading: 0 when it can, else an errno value (EBUSY when
// another copy of the editor holds it locked, EISDIR or EINVAL for what is not a file).
int OPEN_ERROR(const std::string& path);
int CAN_OPEN(const std::string& path);  // 1 when OPEN_ERROR gives 0
int CAN_WRITE(const std::string& path);  // 1 when the file may be opened for writing

// "Unable to open %s", or for a file another copy holds locked a message of its own; a warning
// box owned by the frame.
void FILE_NOT_FOUND(const std::string& path);
void REPORT_OPEN_ERROR(const std::string& path, int err);
// While a gathering lives, those reports are kept instead of shown; at its end they are shown
// in one box that lists them (files handed over by another copy, of which many may be gone).
struct GATHERED_REPORTS {
  GATHERED_REPORTS();
  ~GATHERED_REPORTS();
  GATHERED_REPORTS(const GATHERED_REPORTS&) = delete;
  GATHERED_REPORTS& operator=(const GATHERED_REPORTS&) = delete;

 private:
  std::vector<std::string> reports_;
  bool outermost_ = false;  // a gathering inside another leaves its reports to that one
};

// "size mm-dd-yy h:mmam" of a file, or an empty text when there is no such file.
std::string GET_FILESTAMP(const std::string& path);

// The file of the buffer kept open with exclusive sharing while it is edited: opened for
// writing and locked, so that other copies of the editor leave it alone.
int LOCK_FILE(BUFFER* b);
int16_t LOCK_PATH(const std::string& path);  // the locked handle, or 0 (LOCKERROR says why)
extern int LOCKERROR;
// After a lock was refused because something other than a copy of the editor holds one: says
// that the file is edited without a lock.
void WARN_UNLOCKED(const std::string& path);
int UNLOCK_FILE(BUFFER* b);

// The document window of the first view of the file named exactly so, or 0.
HWND ALREADYOPEN(const std::string& name);
