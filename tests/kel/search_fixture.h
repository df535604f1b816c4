// The whole editor for the search and replace dialogs: the search state and the histories
// empty before and after each test, and a modeless dialog left open closed.
#pragma once
#include "kel/core/startup.h"
#include "kel/search/history.h"
#include "kel/search/replace.h"
#include "kel/search/search.h"
#include "startup_fixture.h"

namespace startup_test {

class SearchEditorTest : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    FORGET();
  }
  void TearDown() override {
    if (HDLGMODELESS) DestroyWindow(HDLGMODELESS);
    HDLGMODELESS = 0;
    REPLACING = 0;
    FORGET();
    EditorTest::TearDown();
  }
  void OPEN(const std::string& text) { START({WRITE("f.txt", text)}); }
  static void FORGET() {
    SEARCH = SearchInfo{};
    MAKE_HISTORYLISTS();
    *SEARCHARGS = HISTORYLIST();
    *REPLACEARGS = HISTORYLIST();
  }
};

}  // namespace startup_test
