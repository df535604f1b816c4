// Recording and playing the keyboard macro. Only commands and typed characters are kept; the
// command that stops the recording reaches the recorder before it runs and is dropped.
#include "kel/editing/macro.h"

#include "kel/kel.h"
#include "kel/screen/display_status.h"
#include "kel/screen/display.h"
#include "kel/screen/misc.h"

MACROEVENT EVENTS[NMACROEVENTS];
int16_t EVENTNUM = 0, CEVENTS = 0;
uint16_t RECORDING = 0, PLAYING = 0;

void START_RECORDING() {
  EVENTNUM = 0;
  RECORDING = 1;
}

void STOP_RECORDING() {
  RECORDING = 0;
  CEVENTS = static_cast<int16_t>(EVENTNUM > 0 ? EVENTNUM - 1 : 0);
}

void RECORD_MACRO() {
  if (PLAYING) return;
  if (RECORDING) {
    STOP_RECORDING();
    STATUS_OUT("Keyboard macro defined", 0);
  } else {
    START_RECORDING();
  }
}

int RECORD(unsigned message, WPARAM wParam, LPARAM lParam, int target) {
  if (!RECORDING) return 0;
  if (target || message == WM_COMMAND || message == WM_CHAR) {
    EVENTS[EVENTNUM++] = MACROEVENT{message, wParam, lParam, target};
    if (EVENTNUM >= NMACROEVENTS) {
      STOP_RECORDING();
      STATUS_OUT("Macro buffer full; macro definition terminated", 0);
    }
  }
  return 1;
}

int MACRO_DEFINED() { return CEVENTS > 0; }

void PLAYLOOP() {
  while (EVENTNUM < CEVENTS) {
    const MACROEVENT& e = EVENTS[EVENTNUM];
    // Looked up for every event: a played command may have made another view current.
    HWND hwnd = e.target ? HWNDDIALOG : (CURWP ? CURWP->hwnd : HWND{});
    if (!hwnd || !IsWindow(hwnd)) break;
    ++EVENTNUM;
    SendMessage(hwnd, e.message, e.wParam, e.lParam);
  }
  PLAYING = 0;
}

void PLAY_MACRO() {
  if (PLAYING || RECORDING) return;
  if (!MACRO_DEFINED()) {
    STATUS_OUT("No macro defined", 0);
    return;
  }
  PLAYING = 1;
  EVENTNUM = 0;
  PLAYLOOP();
  if (CURWP) CURWP->flags |= WFHARD;
}
