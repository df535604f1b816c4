// Message boxes.
#pragma once
#include "platform/types.h"

// Shows a message box owned by owner and returns the id of the button chosen (IDOK, IDYES …):
// a modal dialog of the caption (null: "Error"), the icon, the text wrapped within about two
// thirds of the screen ('\n' begins a line), and the buttons of type, the default one focused.
// Y, N, R … answer by the buttons' letters, Enter the focused button, Esc Cancel (or the OK of
// a box that has only OK). The owner's window is disabled meanwhile; MB_TASKMODAL without an
// owner and MB_SYSTEMMODAL disable every window. While the session ends the default button is
// the answer at once. The backend may answer a box itself (Backend::answer_message_box: the
// headless backend takes the script's next answer) and hears of every answer; a box it does
// not answer waits for keys.
int MessageBox(HWND owner, const char* text, const char* caption, UINT type);
