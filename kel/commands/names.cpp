// NAMES: every command a key can be bound to, by name, with its operation.
#include "kel/commands/bind.h"
#include "kel/core/line.h"
#include "kel/core/typing.h"
#include "kel/editing/block.h"
#include "kel/editing/macro.h"
#include "kel/editing/undo.h"
#include "kel/files/file_open.h"
#include "kel/files/file_read.h"
#include "kel/files/file_save.h"
#include "kel/files/filedlg_open.h"
#include "kel/options/status.h"
#include "kel/print/print.h"
#include "kel/screen/display.h"
#include "kel/screen/document.h"
#include "kel/screen/move.h"
#include "kel/screen/wincmds.h"
#include "kel/search/replace.h"
#include "kel/search/search.h"
#include "kel/tools/compare.h"
#include "kel/tools/ctags.h"
#include "kel/tools/grep.h"
#include "kel/tools/help.h"
#include "kel/tools/message.h"
#include "kel/tools/run.h"

// In table order. Operations that give a result are called for their effect.
constinit const NAMEENTRY NAMES[NCOMMANDS + 1] = {
    {"about", ABOUT},
    {"alt_help", ALT_HELP},
    {"backspace", BACKSPACE},
    {"bc_error", BC_ERROR},
    {"bc_next_error", BC_NEXT_ERROR},
    {"bc_prev_error", BC_PREV_ERROR},
    {"beginning_of_buffer", BEGINNING_OF_BUFFER},
    {"beginning_of_line", BEGINNING_OF_LINE},
    {"bottom_of_window", BOTTOM_OF_WINDOW},
    {"cascade", CASCADE},
    {"change_case", CHANGE_CASE},
    {"close_window", CLOSE_WINDOW},
    {"compare", COMPARE},
    {"copy", COPY},
    {"copy_block", COPY_BLOCK},
    {"copy_line", COPY_LINE},
    {"ctag", CTAG},
    {"current_buffer", FILE_STATUS},
    {"cursor_down", CURSOR_DOWN},
    {"cursor_left", CURSOR_LEFT},
    {"cursor_right", CURSOR_RIGHT},
    {"cursor_up", CURSOR_UP},
    {"cut", CUT},
    {"cut_block", CUT_BLOCK},
    {"cut_line", CUT_LINE},
    {"delete", DEL},
    {"delete_line", DELETE_LINE},
    {"delete_to_eol", DELETE_TO_EOL},
    {"delete_word_left", DELETE_WORD_LEFT},
    {"delete_word_right", DELETE_WORD_RIGHT},
    {"editor_help", HELP},
    {"end_of_line", END_OF_LINE},
    {"end_of_buffer", END_OF_BUFFER},
    {"enter", [] { ENTER(); }},
    {"exit", EXIT},
    {"exit_windows", EXIT_WINDOWS},
    {"find", FIND},
    {"find_again", FIND_AGAIN},
    {"find_files_containing", FIND_FILES},
    {"goto_line", GOTO_LINE},
    {"goto_tag", GOTO_TAG},
    {"indent_block", INDENT_BLOCK},
    {"list_files_containing", LIST_FILES},
    {"lowercase", LOWERCASE},
    {"window_list", WINDOW_LIST},
    {"match_delimiter", MATCH_DELIMITER},
    {"msc_error", MSC_ERROR},
    {"msc_next_error", MSC_NEXT_ERROR},
    {"msc_prev_error", MSC_PREV_ERROR},
    {"new_file", [] { NEW_FILE(); }},
    {"new_window", [] { NEW_WINDOW(); }},
    {"next_window", NEXT_WINDOW},
    {"open_file", [] { OPEN_FILE(); }},
    {"page_up", PAGEUP},
    {"page_down", PAGEDOWN},
    {"paste", PASTE},
    {"play_macro", PLAY_MACRO},
    {"prev_window", PREV_WINDOW},
    {"print", PRINT},
    {"record_macro", RECORD_MACRO},
    {"replace", REPLACE},
    {"restore_window", RESTORE_WINDOW},
    {"revert", REVERT},
    {"run", RUN},
    {"save_all", SAVE_ALL},
    {"save_all_exit", SAVE_ALL_EXIT},
    {"save_all_exit_windows", SAVE_ALL_EXIT_WINDOWS},
    {"save_file", SAVE_FILE},
    {"save_file_close_window", SAVE_FILE_CLOSE_WINDOW},
    {"sdk_function_help", SDK_FUNCTION_HELP},
    {"sdk_help", SDK_HELP},
    {"select_all", SELECT_ALL},
    {"select_char_left", SELECT_CHAR_LEFT},
    {"select_char_right", SELECT_CHAR_RIGHT},
    {"select_line", SELECT_LINE},
    {"select_line_up", SELECT_LINE_UP},
    {"select_line_down", SELECT_LINE_DOWN},
    {"select_page_down", SELECT_PAGE_DOWN},
    {"select_page_up", SELECT_PAGE_UP},
    {"select_to_top", SELECT_TO_TOP},
    {"select_to_bol", SELECT_TO_BOL},
    {"select_to_end", SELECT_TO_END},
    {"select_to_eol", SELECT_TO_EOL},
    {"select_word", SELECT_WORD},
    {"select_word_left", SELECT_WORD_LEFT},
    {"select_word_right", SELECT_WORD_RIGHT},
    {"show_message", SHOW_MESSAGE},
    {"split_line", [] { SPLIT_LINE(); }},
    {"stamp", STAMP},
    {"tab_right", [] { TAB_RIGHT(); }},
    {"tile", TILE},
    {"to_bottom", TO_BOTTOM},
    {"to_center", TO_CENTER},
    {"to_top", TO_TOP},
    {"toggle_backup", TOGGLE_BACKUP},
    {"toggle_insert", TOGGLE_INSERT},
    {"toggle_wordwrap", [] { TOGGLE_WORDWRAP(); }},
    {"top_of_window", TOP_OF_WINDOW},
    {"tpw_error", TPW_ERROR},
    {"undo", UNDO},
    {"unindent_block", UNINDENT_BLOCK},
    {"unmark_block", UNMARK_BLOCK},
    {"uppercase", UPPERCASE},
    {"window_down", WINDOW_DOWN},
    {"window_up", WINDOW_UP},
    {"word_left", WORD_LEFT},
    {"word_right", WORD_RIGHT},
    {"wrap_para", [] { WRAP_PARA(); }},
    {"zoom_window", ZOOM_WINDOW},
    // Appended after the table's own order, so that key maps and indexes stay valid.
    {"gnu_error", GNU_ERROR},
    {"gnu_next_error", GNU_NEXT_ERROR},
    {"gnu_prev_error", GNU_PREV_ERROR},
    {"", nullptr},
};
