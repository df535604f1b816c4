// Printing a 100,000-line file: to the TEXT printer (pages of cells with header and footer)
// against pr(1) paginating the same file with a header into 66-line pages, in the same run; and
// to the PDF printer against paps(1) setting the same lines with pango into PostScript.
// Usage: bench_print
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/spawn.h"
#include "bench/timing.h"
#include "kel/core/init.h"
#include "kel/core/startup.h"
#include "kel/core/window.h"
#include "kel/print/print.h"
#include "platform/backend/headless.h"

// Writes a text file into a folder of its own, starts the editor on it with the headless backend,
// and times PRINT first on the TEXT device and then on PDF, each beside an outside tool. The
// device comes from win.ini, so that file is written before WINMAIN and again before HMEMPS1 is
// rebuilt. Everything runs in one process on the globals CURWP, CURBP, HMEMPS1 and CONFIG that the
// start leaves behind.
int main() {
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / ("kel-bench-print-" + std::to_string(getpid()));
  fs::create_directories(dir / "home");
  ::setenv("KEL_HOME", (dir / "home").c_str(), 1);
  fs::current_path(dir);
  const fs::path file = dir / "doc.txt";
  {
    std::ofstream out(file);
    for (int i = 0; i < 100000; ++i)
      out << "line " << i << "\tof the benchmark text, with a tab and long enough to look like code\n";
  }
  // The temporary stream closes at the end of the statement, so the whole text is in the file
  // before WINMAIN runs.
  std::ofstream(dir / "home" / "win.ini") << "[windows]\ndevice=Text,TEXT,FILE:\n";
  auto& hb = platform::use_headless(120, 40);
  SCRIPT_DONE = [&hb] { return hb.script_empty(); };
  WINMAIN(1, {file.string()}, SW_SHOWNORMAL);
  if (!CURWP || !HMEMPS1) return 1;
  CONFIG.prheader = "%f";
  CONFIG.prfooter = "Page %p";
  auto print = [&](const char* output) {
    // The old output goes first; otherwise the check after PRINT could be satisfied by a file from
    // an earlier run.
    fs::remove(dir / output);
    PRINT();
    if (!fs::exists(dir / output)) {
      std::fprintf(stderr, "no %s\n", output);
      std::exit(1);
    }
  };
  double text = bench::BEST_OF(3, [&] { print("doc.txt.txt"); });
  auto [pr, out] = bench::TOOL({"pr", "-l", "66", "-h", file.string(), file.string()}, 3, true);
  std::printf("TEXT printer  %8.1f ms  (%d pages)\n", text * 1e3, JOB.CURRENTPAGE);
  std::printf("pr -l 66      %8.1f ms\n", pr * 1e3);
  std::printf("TEXT/pr       %8.2f\n", text / pr);
  std::fflush(stdout);

  // PDF: the first 10,000 lines.
  std::ofstream(dir / "home" / "win.ini") << "[windows]\ndevice=PDF,PDF,FILE:\n";
  GlobalFree(HMEMPS1);
  HMEMPS1 = SETUPDEFPRINTER();
  if (HDC dc = CREATEPRINTERDC(HMEMPS1)) {
    DeleteDC(dc);
  } else {
    std::printf("PDF printer   not available\n");
    return 0;
  }
  LINE* lp = CURBP->firstp;
  for (int i = 0; i < 10000 && lp; ++i) lp = lp->nextp;
  CURWP->markp = CURBP->firstp;
  CURWP->marko = 0;
  CURWP->dotp = lp;
  CURWP->doto = 0;
  CURWP->marked = 1;
  double pdf = bench::BEST_OF(1, [&] { print("doc.txt.pdf"); });
  std::printf("PDF printer   %8.1f ms  (%d pages, %.0f pages/s)\n", pdf * 1e3, JOB.CURRENTPAGE, JOB.CURRENTPAGE / pdf);
  {
    std::ifstream in(file);
    std::ofstream part(dir / "part.txt");
    std::string line;
    for (int i = 0; i < 10000 && std::getline(in, line); ++i) part << line << '\n';
  }
  auto [paps, ps] = bench::TOOL({"paps", "--header", "--font=Monospace 10", (dir / "part.txt").string()}, 1, true);
  // TOOL gives -1 seconds when the program cannot be started, which is how a missing paps shows.
  if (paps > 0) {
    std::printf("paps          %8.1f ms  (PostScript)\n", paps * 1e3);
    std::printf("PDF/paps      %8.2f\n", pdf / paps);
  } else {
    std::printf("paps          not installed\n");
  }
  // The working directory is still inside dir, so step out before deleting it.
  fs::current_path("/");
  fs::remove_all(dir);
  return 0;
}
