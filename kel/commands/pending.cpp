// Stand-ins for the commands and state of modules not written yet; see pending.h.
#include "kel/commands/pending.h"

uint16_t RECORDING = 0, PLAYING = 0;
int16_t NGREPFILES = 0, NOPENED = 0;

void REVERT() {}
void RECORD_MACRO() {}
void PLAY_MACRO() {}
int MACRO_DEFINED() { return 0; }
void FIND() {}
void FIND_AGAIN() {}
void REPLACE() {}
void MATCH_DELIMITER() {}
int PATTERN_GIVEN() { return 0; }
void RUN() {}
void BC_ERROR() {}
void BC_NEXT_ERROR() {}
void BC_PREV_ERROR() {}
void MSC_ERROR() {}
void MSC_NEXT_ERROR() {}
void MSC_PREV_ERROR() {}
void TPW_ERROR() {}
void SHOW_MESSAGE() {}
void FIND_FILES() {}
void LIST_FILES() {}
void CTAG() {}
void GOTO_TAG() {}
void COMPARE() {}
void HELP() {}
void ALT_HELP() {}
void SDK_HELP() {}
void SDK_FUNCTION_HELP() {}
void SETEDITOPTIONS() {}
void SETFILEOPTIONS() {}
void SETDISPLAYOPTIONS() {}
void FILE_STATUS() {}
void STAMP() {}
void WINDOW_LIST() {}
void ASSIGNKEY() {}
void PRINT() {}
void PAGE_SETUP() {}
void PRINTER_SETUP() {}
void CONTEXT_HELP(int) {}
