// Every dialog's controls lie inside its box: a control past the border is drawn cut off.
#include <gtest/gtest.h>

#include <string>

#include "kel/resources/dialog_compare.h"
#include "kel/resources/dialog_goto.h"
#include "kel/resources/dialog_grep.h"
#include "kel/resources/dialog_keys.h"
#include "kel/resources/dialog_options.h"
#include "kel/resources/dialog_print.h"
#include "kel/resources/dialog_run.h"
#include "kel/resources/dialog_search.h"
#include "kel/resources/dialog_tags.h"
#include "kel/resources/resources.h"

// Declared beside ids that clash with the options dialogs' own.
void REGISTER_STATUS_DIALOGS();

namespace {

void CHECK_FITS(const DialogTemplate& t, const std::string& what) {
  // The box takes a cell on every side; the caption is its top side.
  const int width = t.cx - 2, height = t.cy - 2;
  for (const DialogItem& i : t.items) {
    // A combo box's height counts its dropped list, which may pass the box.
    const int cy = i.cls == "combobox" ? 1 : i.cy;
    EXPECT_TRUE(i.x >= 0 && i.y >= 0 && i.x + i.cx <= width && i.y + cy <= height)
        << what << ": \"" << i.text << "\" (" << i.id << ") at " << i.x << "," << i.y << " size " << i.cx << "x"
        << cy << " in " << width << "x" << height;
  }
}

TEST(DialogLayout, EveryControlLiesInsideItsDialog) {
  REGISTER_DIALOGS();
  REGISTER_SAVEAS_DIALOG();
  REGISTER_GOTODLG();
  REGISTER_SEARCHDLGS();
  REGISTER_OPTIONSDLGS();
  REGISTER_ASSIGNKEYDLG();
  REGISTER_STATUS_DIALOGS();
  REGISTER_GREPDLGS();
  REGISTER_COMPAREDLGS();
  REGISTER_TAGDLG();
  REGISTER_RUNDLG();
  REGISTER_PRINT_DIALOGS();
  int found = 0;
  for (UINT id = 1; id < 1000; ++id)
    if (const DialogTemplate* t = FindDialogResource(id)) {
      ++found;
      CHECK_FITS(*t, std::to_string(id) + " \"" + t->caption + "\"");
    }
  ASSERT_GT(found, 0);
}

}  // namespace
