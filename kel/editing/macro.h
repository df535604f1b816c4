// The keyboard macro: one list of window messages, recorded from the document window and sent
// back to the current view's window when played.
#pragma once
#include <cstdint>

#include "platform/win.h"

// One kept message. Parameters are kept whole: a typed character may lie beyond 16 bits.
struct MACROEVENT {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  int target;  // 0: the current view's window; otherwise the open dialog
};

constexpr int NMACROEVENTS = 256;

extern MACROEVENT EVENTS[NMACROEVENTS];
extern int16_t EVENTNUM, CEVENTS;
extern uint16_t RECORDING, PLAYING;

void RECORD_MACRO();
void START_RECORDING();
void STOP_RECORDING();
// Offers one message to the recorder: 0 when no recording runs, else 1.
int RECORD(unsigned message, WPARAM wParam, LPARAM lParam, int target);
void PLAY_MACRO();
void PLAYLOOP();
int MACRO_DEFINED();
