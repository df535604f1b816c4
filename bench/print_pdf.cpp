// Printing a source file to a PDF file through the PDF driver, the way Print lays pages out
// (every line fitted to the printable width, a page break when the next line would not fit),
// against paps, which lays out text with pango too, in the same run. The file: 20000 lines
// of C-like text, ASCII, and the same with a few accented and CJK words in each line.
// Usage: bench_print_pdf
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/spawn.h"
#include "bench/timing.h"
#include "platform/win.h"

namespace {

std::vector<std::string> MAKE_LINES(bool wide) {
  std::vector<std::string> lines;
  for (int i = 0; i < 20000; ++i) {
    std::string l = "    result[" + std::to_string(i) + "] = compute(value_" + std::to_string(i % 97) +
                    ", offset + " + std::to_string(i * 7 % 1000) + ");  /* step " + std::to_string(i) + " */";
    if (wide) l += " Grüße 漢字かな";
    lines.push_back(l);
  }
  return lines;
}

// The pages of the lines, Monospace 10 points, half-inch margins at the top and bottom.
int PRINT_LINES(const std::vector<std::string>& lines, const std::string& out) {
  HMODULE m = LoadLibrary("PDF");
  auto edm = reinterpret_cast<LPFNDEVMODE>(GetProcAddress(m, ORD_EXTDEVICEMODE));
  std::vector<unsigned char> data(static_cast<size_t>(edm(0, m, nullptr, "PDF", "FILE:", nullptr, nullptr, 0)));
  auto* dm = reinterpret_cast<DEVMODE*>(data.data());
  edm(0, m, dm, "PDF", "FILE:", nullptr, nullptr, DM_COPY);
  std::strncpy(reinterpret_cast<FILEDRIVEREXTRA*>(data.data() + dm->dmSize)->output, out.c_str(), CCHOUTPUTFILE - 1);
  HDC dc = CreateDC("PDF", "PDF", "FILE:", dm);
  int py = GetDeviceCaps(dc, LOGPIXELSY), width = GetDeviceCaps(dc, HORZRES), height = GetDeviceCaps(dc, VERTRES);
  HFONT font = CreateFont(10 * py / 72, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "Monospace");
  Escape(dc, STARTDOC, 5, "bench", nullptr);
  SelectObject(dc, font);
  TEXTMETRIC tm;
  GetTextMetrics(dc, &tm);
  int dy = tm.tmHeight + tm.tmExternalLeading, top = py / 2, room = height - py, used = 0, pages = 1;
  for (const std::string& l : lines) {
    int n = static_cast<int>(l.size());
    while (n > 0 && LOWORD(GetTextExtent(dc, l.c_str(), n)) > width) --n;
    TextOut(dc, 0, top + used, l.c_str(), n);
    used += dy;
    if (used + dy > room) {
      Escape(dc, NEWFRAME, 0, nullptr, nullptr);
      SelectObject(dc, font);
      used = 0;
      ++pages;
    }
  }
  Escape(dc, NEWFRAME, 0, nullptr, nullptr);
  Escape(dc, ENDDOC, 0, nullptr, nullptr);
  DeleteDC(dc);
  DeleteObject(font);
  return pages;
}

}  // namespace

int main() {
  std::string dir = std::filesystem::temp_directory_path() / "kel-bench-print";
  std::filesystem::create_directories(dir);
  for (bool wide : {false, true}) {
    std::vector<std::string> lines = MAKE_LINES(wide);
    std::string txt = dir + (wide ? "/wide.txt" : "/ascii.txt");
    std::ofstream(txt) << [&] {
      std::string all;
      for (const std::string& l : lines) all += l + "\n";
      return all;
    }();
    int pages = 0;
    double ours = bench::BEST_OF(3, [&] { pages = PRINT_LINES(lines, dir + "/out.pdf"); });
    auto [peer, ps] = bench::TOOL({"paps", "--encoding=UTF-8", "--font=Monospace 10", "--top-margin=36", "--bottom-margin=36", txt}, 3, true);
    std::printf("%-28s %5d pages  kel %.3f s", wide ? "20000 lines, accented + CJK" : "20000 lines, ASCII", pages, ours);
    if (peer > 0)
      std::printf("  paps (PostScript) %.3f s  ratio %.2f\n", peer, ours / peer);
    else
      std::printf("  (paps not found: no ratio)\n");
  }
  return 0;
}
