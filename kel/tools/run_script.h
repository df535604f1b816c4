// The shell script a run writes and starts, the temporary file its captured output goes to
// first, and the shell that reads it.
#pragma once
#include <string>

// A text as one word of the shell: in single quotes, a quote inside written '\''.
std::string SHELL_QUOTE(const std::string& text);

// The script that runs command in dir. With out (a full path), the output of the whole
// command, standard output and errors together, goes to tmp and is renamed to out when the
// command has finished; without it the command has the terminal, and the script waits for
// Enter at its end.
std::string RUN_SCRIPT(const std::string& dir, const std::string& command, const std::string& tmp,
                       const std::string& out);

// Creates the temporary file for the output file out, beside it, exclusively and with mode
// 0600, named "~" and a number from the tick count: a name that exists is passed over. Gives
// its path, or an empty text when out has no directory or the file cannot be made.
std::string MAKE_RUN_TEMPFILE(const std::string& out);

// Writes the script to path (mode 0600, replacing a file there, never through a link); 1 when
// all of it was written.
int WRITE_RUN_SCRIPT(const std::string& path, const std::string& script);

// $COMSPEC where it names an executable file, else /bin/sh.
std::string RUN_SHELL();
