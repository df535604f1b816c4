// The directory search: the regular files of one directory whose names match a wildcard.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <ctime>
#include <memory>

#include "platform/kernel/kernel.h"

namespace {

// Takes a snapshot of the matching regular files in one directory and hands them out one at a
// time. find_first resets the DirSearch, fills and sorts its list, then returns the first entry
// through find_next, which advances the shared cursor. Call find_first before find_next; when
// either returns false, the output entry is left untouched.
struct DirCloser {
  void operator()(DIR* d) const { ::closedir(d); }
};

bool has_wildcard(const std::string& s) { return s.find_first_of("*?[") != std::string::npos; }

FINDDATA entry(const std::string& name, const struct stat& st) {
  FINDDATA f;
  f.name = name;
  f.size = static_cast<uint64_t>(st.st_size);
  f.mtime = st.st_mtim.tv_sec;
  dos_date_time(f.mtime, &f.date, &f.time);
  return f;
}

}  // namespace

// Packs years since 1980 into seven bits, hence the clamp to 1980-2107, and halves seconds to fit
// five. 15 March 2024 gives (44 << 9) | (3 << 5) | 15 = 22639.
void dos_date_time(int64_t t, WORD* date, WORD* time) {
  time_t tt = static_cast<time_t>(t);
  struct tm tm{};
  // A failed conversion leaves year 1900, which takes the 1980 branch below.
  if (!::localtime_r(&tt, &tm)) tm = {};
  int year = tm.tm_year + 1900;
  if (year < 1980) {
    *date = (1 << 5) | 1;  // 1 January 1980
    *time = 0;
    return;
  }
  if (year > 2107) {
    *date = static_cast<WORD>((127 << 9) | (12 << 5) | 31);
    *time = static_cast<WORD>((23 << 11) | (59 << 5) | 29);
    return;
  }
  *date = static_cast<WORD>(((year - 1980) << 9) | ((tm.tm_mon + 1) << 5) | tm.tm_mday);
  *time = static_cast<WORD>((tm.tm_hour << 11) | (tm.tm_min << 5) | (tm.tm_sec / 2));
}

bool find_first(const std::string& spec, DirSearch& ds, FINDDATA& out) {
  ds = DirSearch{};
  size_t slash = spec.rfind('/');
  std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : spec.substr(0, slash);
  std::string pattern = slash == std::string::npos ? spec : spec.substr(slash + 1);
  if (pattern.empty()) return false;

  struct stat st{};
  if (!has_wildcard(pattern)) {
    if (::stat((dir + "/" + pattern).c_str(), &st) == 0 && S_ISREG(st.st_mode))
      ds.found.push_back(entry(pattern, st));
    return find_next(ds, out);
  }
  std::unique_ptr<DIR, DirCloser> d(::opendir(dir.c_str()));
  if (!d) return false;
  while (const dirent* e = ::readdir(d.get())) {
    std::string name = e->d_name;
    // A name that is the pattern itself counts too, as "a[1].c" names a file.
    if (name != pattern && !wildcard_match(pattern, name)) continue;
    // Flag 0 follows symbolic links, so a link to a regular file is listed.
    if (::fstatat(::dirfd(d.get()), e->d_name, &st, 0) == 0 && S_ISREG(st.st_mode))
      ds.found.push_back(entry(name, st));
  }
  // readdir promises no order.
  std::sort(ds.found.begin(), ds.found.end(),
            [](const FINDDATA& a, const FINDDATA& b) { return a.name < b.name; });
  return find_next(ds, out);
}

bool find_next(DirSearch& ds, FINDDATA& out) {
  if (ds.next >= ds.found.size()) return false;
  out = ds.found[ds.next++];
  return true;
}
