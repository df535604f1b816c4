// The editor started on a file with the system's printer settings of the test: the TEXT
// printer (pages of cells joined by form feeds, written beside the file) as the default, and
// the PDF printer in the list. The C locale's unit and paper, and no print system unless a test
// starts one, whatever the user's machine has.
#pragma once
#include <fstream>
#include <sstream>

#include "kel/print/print.h"
#include "startup_fixture.h"
#include "tests/platform/kernel_fixture.h"

namespace startup_test {

class PrintTest : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    platform::print::set_profile_path((dir / "home" / "win.ini").string());
    platform::print::reset_print_system();
  }
  void TearDown() override {
    if (HMEMPS1) GlobalFree(HMEMPS1);
    HMEMPS1 = 0;
    EditorTest::TearDown();
    platform::print::set_profile_path("");
    platform::print::reset_print_system();
  }

  ScopedEnv lc_all{"LC_ALL", nullptr}, lang{"LANG", nullptr}, lc_measurement{"LC_MEASUREMENT", nullptr},
      lc_paper{"LC_PAPER", nullptr};
  ScopedEnv no_cups{"CUPS_SERVER", "/nonexistent/kel-no-print-system.sock"};

  // Ends the editor, for another OPEN in the same folder.
  void AGAIN() {
    if (HMEMPS1) GlobalFree(HMEMPS1);
    HMEMPS1 = 0;
    FORGET();
    std::filesystem::remove(dir / "doc.txt.txt");
    hb = &platform::use_headless(80, 25);
    SCRIPT_DONE = [this] { return hb->script_empty(); };
  }

  // The system's settings; device is the default printer ("Text,TEXT,FILE:").
  void SETTINGS(const std::string& device, const std::string& more = "") {
    WRITE("home/win.ini", "[windows]\ndevice=" + device + "\n" + more);
  }
  // The editor started on doc.txt holding these lines, printing to the TEXT printer.
  void OPEN(const std::vector<std::string>& lines, const std::string& device = "Text,TEXT,FILE:") {
    std::string text;
    for (const std::string& l : lines) text += l + "\n";
    SETTINGS(device);
    START({WRITE("doc.txt", text)});
    CONFIG.prheader = "H%p";
    CONFIG.prfooter = "F%p";
  }

  std::string READ(const std::string& name) const {
    std::ifstream f(dir / name, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
  }
  // The pages the TEXT printer wrote, each as its rows.
  std::vector<std::vector<std::string>> PAGES(const std::string& name = "doc.txt.txt") const {
    std::vector<std::vector<std::string>> pages;
    std::string all = READ(name);
    size_t at = 0;
    for (size_t ff; (ff = all.find('\f', at)) != std::string::npos; at = ff + 1) {
      std::vector<std::string> rows;
      std::istringstream page(all.substr(at, ff - at));
      for (std::string row; std::getline(page, row);) rows.push_back(row);
      pages.push_back(rows);
    }
    EXPECT_EQ(at, all.size()) << "the last page ends with a form feed";
    return pages;
  }
};

}  // namespace startup_test
