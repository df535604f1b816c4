// Offering the autosave files left by a copy of the editor that is no longer running.
#include "kel/core/line_numbers.h"
#include "kel/files/autosave_recover.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "kel/core/buffer.h"
#include "kel/core/init.h"
#include "kel/files/file_identity.h"
#include "kel/files/file_open.h"
#include "kel/files/file_read.h"

namespace {

constexpr size_t NHEADERMAX = 16384;  // a header holds a file name: room for a long path
constexpr size_t NLISTED = 12;        // files named in the question; the rest are counted

bool AUTOSAVE_NAME(const std::string& name) {
  if (name.size() < 6 || name.size() > 12 || name[0] != '~' || name.compare(name.size() - 4, 4, ".sav") != 0)
    return false;
  return std::all_of(name.begin() + 1, name.end() - 4, [](char c) { return c >= '0' && c <= '9'; });
}

// The first line of the file, without its line end; empty when there is none.
std::string FIRST_LINE(int fd) {
  std::string text(NHEADERMAX, '\0');
  ssize_t n = ::pread(fd, text.data(), text.size(), 0);
  text.resize(n > 0 ? static_cast<size_t>(n) : 0);
  size_t end = text.find_first_of("\r\n");
  return end == std::string::npos ? std::string() : text.substr(0, end);
}

// A left-over file, locked, or -1: locked by a running copy, gone, or replaced meanwhile.
int TAKE(const std::string& path, struct stat& st) {
  int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat now{};
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::fstat(fd, &st) != 0 || ::stat(path.c_str(), &now) != 0 ||
      now.st_ino != st.st_ino || now.st_dev != st.st_dev || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return -1;
  }
  return fd;
}

void RELEASE(std::vector<LEFTOVER>& files) {
  for (LEFTOVER& f : files)
    if (f.fd >= 0) ::close(f.fd);
  files.clear();
}

std::string QUESTION(const std::vector<LEFTOVER>& files) {
  std::string text = files.size() == 1 ? "The text of a buffer was autosaved by a copy of the editor that ended without saving it:\n"
                                       : "The texts of " + std::to_string(files.size()) +
                                             " buffers were autosaved by a copy of the editor that ended without saving them:\n";
  for (size_t i = 0; i < files.size() && i < NLISTED; ++i)
    text += "\n" + (files[i].fname.empty() ? std::string("UNTITLED") : files[i].fname) + " (" + files[i].stamp + ")";
  if (files.size() > NLISTED) text += "\nand " + std::to_string(files.size() - NLISTED) + " more";
  text += "\n\nOpen them now? No keeps them for later; Cancel deletes them.";
  return text;
}

}  // namespace

bool PARSE_AUTOSAVE_HEADER(const std::string& line, std::string& fname, std::string& stamp) {
  static const std::string head = "/* AUTOSAVE ", tail = " */";
  if (line.size() < head.size() + tail.size() || line.compare(0, head.size(), head) != 0 ||
      line.compare(line.size() - tail.size(), tail.size(), tail) != 0)
    return false;
  std::string middle = line.substr(head.size(), line.size() - head.size() - tail.size());
  // The stamp is its last two words: the date and the time.
  size_t time = middle.rfind(' ');
  size_t date = time == std::string::npos || time == 0 ? std::string::npos : middle.rfind(' ', time - 1);
  if (date == std::string::npos) return false;
  fname = middle.substr(0, date);
  stamp = middle.substr(date + 1);
  if (fname == "UNTITLED") fname.clear();
  return fname.empty() || fname[0] == '/';
}

std::vector<LEFTOVER> FIND_LEFTOVERS() {
  std::vector<LEFTOVER> found;
  std::vector<std::pair<int64_t, LEFTOVER>> dated;
  DirSearch ds;
  FINDDATA fd;
  for (bool more = find_first(SZPREFIX + "~*.sav", ds, fd); more; more = find_next(ds, fd)) {
    if (!AUTOSAVE_NAME(fd.name)) continue;
    LEFTOVER f;
    f.path = SZPREFIX + fd.name;
    struct stat st{};
    f.fd = TAKE(f.path, st);
    if (f.fd < 0) continue;
    if (!PARSE_AUTOSAVE_HEADER(FIRST_LINE(f.fd), f.fname, f.stamp)) {
      // Named, but the copy ended before it wrote anything.
      if (st.st_size == 0) ::unlink(f.path.c_str());
      ::close(f.fd);
      continue;
    }
    dated.emplace_back(static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec, f);
  }
  std::stable_sort(dated.begin(), dated.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (auto& d : dated) found.push_back(d.second);
  return found;
}

int RECOVER(LEFTOVER& f) {
  BUFFER* b = BFIND();
  if (!b) return 0;
  // The text comes back exactly as it was autosaved. The reader's own lock on the file would
  // clash with the one held here, which is taken again afterwards.
  uint16_t strip = CONFIG.striptrailing, locking = CONFIG.locking;
  CONFIG.striptrailing = CONFIG.locking = 0;
  ::flock(f.fd, LOCK_UN);
  int read = READFILE(b, f.path.c_str());
  CONFIG.striptrailing = strip;
  CONFIG.locking = locking;
  bool relocked = ::flock(f.fd, LOCK_EX | LOCK_NB) == 0;
  if (!read || !b->firstp || !relocked) {
    BDISCARD(b);
    return 0;
  }
  // The header goes; the lines after it are the buffer's.
  LINE* header = b->firstp;
  if (header->nextp) {
    b->firstp = header->nextp;
    b->firstp->prevp = nullptr;
    NUMBER_ALL(b);
  } else {
    header->used = 0;
  }
  b->fname = f.fname;
  // A later change of the file by another program is asked about when it is saved.
  b->fileid = f.fname.empty() ? FILEID{} : FILE_IDENTITY(f.fname);
  if (f.fname.empty()) b->untitled = ++NUNTITLED;
  b->flags |= BF_MODIFIED;
  b->asname = f.path;
  b->asfd = f.fd;  // the lock goes over to the buffer
  f.fd = -1;
  if (!SHOW_BUFFER(b)) return 0;
  return 1;
}

void OFFER_AUTOSAVES() {
  std::vector<LEFTOVER> files = FIND_LEFTOVERS();
  if (files.empty()) return;
  switch (MessageBox(HWNDFRAME, QUESTION(files).c_str(), SZAPPNAME, MB_YESNOCANCEL | MB_ICONQUESTION)) {
    case IDYES:
      for (LEFTOVER& f : files) RECOVER(f);
      break;
    case IDCANCEL:
      if (MessageBox(HWNDFRAME, "Delete these autosave files? The text in them will be lost.", SZAPPNAME,
                     MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES)
        for (const LEFTOVER& f : files) ::unlink(f.path.c_str());
      break;
    default: break;
  }
  RELEASE(files);
}
