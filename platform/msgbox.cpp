// Message boxes. The headless backend records each box and answers it from the script; a
// terminal shows it as a dialog (see dialog.cpp when it exists).
#include "platform/backend/headless.h"
#include "platform/wnd.h"

using namespace platform;

int MessageBox(HWND, const char* text, const char* caption, UINT type) {
  UINT buttons = type & MB_TYPEMASK;
  int def_index = static_cast<int>((type & MB_DEFMASK) >> 8);
  static const int kButtons[][3] = {{IDOK}, {IDOK, IDCANCEL}, {IDABORT, IDRETRY, IDIGNORE},
                                    {IDYES, IDNO, IDCANCEL}, {IDYES, IDNO}, {IDRETRY, IDCANCEL}};
  int def = buttons < 6 ? kButtons[buttons][std::min(def_index, 2)] : IDOK;
  if (def == 0) def = kButtons[buttons < 6 ? buttons : 0][0];
  int answer = def;
  if (auto* h = has_backend() ? dynamic_cast<HeadlessBackend*>(&backend()) : nullptr) {
    if (!session_ending()) {
      if (h->answers.empty())
        throw ScriptExhausted(std::string("a message box waits for an answer: ") + (text ? text : ""));
      answer = h->answers.front();
      h->answers.pop_front();
    }
    h->message_boxes.push_back({caption ? caption : "Error", text ? text : "", type, answer});
  }
  return answer;
}
