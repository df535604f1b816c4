// A print system of the test's own: cupsd on a private socket with its own configuration,
// spool and logs, and a printer "kel-test" (the default) whose device writes each job's data to
// a file in a folder of the test's, so that nothing else on the machine is touched. The
// daemon's programs are the system's but for that device, a backend of the test's: a raw queue
// on the built-in file device prints nothing where no filters are installed.
#pragma once
#include <signal.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cups/cups.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <optional>
#include <thread>
#include <vector>

#include "platform/print/print.h"

namespace cupstest {

// What a command printed (standard output and error).
inline std::string output(const std::string& cmd) {
  FILE* p = ::popen((cmd + " 2>&1").c_str(), "r");
  std::string out;
  char buf[4096];
  for (size_t n; p && (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
  if (p) ::pclose(p);
  return out;
}

// Empty when the command succeeded; else what it said.
inline std::string run(const std::string& cmd) {
  FILE* p = ::popen((cmd + " 2>&1").c_str(), "r");
  if (!p) return "cannot run " + cmd;
  std::string out;
  char buf[4096];
  for (size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
  int status = ::pclose(p);
  return status == 0 ? std::string() : out.empty() ? "failed: " + cmd : out;
}

inline std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Waits for a condition of the daemon's (real time: the daemon is a real process), 10 s at most.
template <typename F>
bool eventually(F f) {
  for (int i = 0; i < 200; ++i) {
    if (f()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return f();
}

class CupsServer {
 public:
  CupsServer() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "kel-cups-XXXXXX").string();
    if (::mkdtemp(tmpl.data())) root = tmpl;
  }
  ~CupsServer() {
    if (used_) {
      if (saved_) ::setenv("CUPS_SERVER", saved_->c_str(), 1);
      else ::unsetenv("CUPS_SERVER");
      platform::print::reset_print_system();
    }
    if (pid > 0) {
      ::kill(pid, SIGTERM);
      ::waitpid(pid, nullptr, 0);
    }
    std::error_code ec;
    if (!root.empty()) std::filesystem::remove_all(root, ec);
  }
  CupsServer(const CupsServer&) = delete;
  CupsServer& operator=(const CupsServer&) = delete;

  std::string operator/(const std::string& name) const { return root + "/" + name; }
  // Where the printer's jobs arrive.
  std::string job_file() const { return *this / "out/job.pdf"; }

  // Empty when it runs; else why not.
  std::string start() {
    const char* cupsd = "/usr/sbin/cupsd";
    if (root.empty()) return "no temporary folder";
    if (::access(cupsd, X_OK) != 0) return "cupsd is not installed";
    if (::access("/usr/sbin/lpadmin", X_OK) != 0) return "lpadmin is not installed";
    for (const char* d : {"etc", "spool", "spool/tmp", "cache", "state", "log", "out", "bin/backend"})
      std::filesystem::create_directories(*this / d);
    for (const char* d : {"daemon", "filter", "notifier"})
      std::filesystem::create_symlink(std::string("/usr/lib/cups/") + d, *this / ("bin/" + std::string(d)));
    write(*this / "bin/backend/kelfile",
          "#!/bin/sh\n"
          "if [ $# -eq 0 ]; then echo 'direct kelfile \"Unknown\" \"Test file\"'; exit 0; fi\n"
          "out=${DEVICE_URI#kelfile:}\n"
          "if [ -n \"$6\" ]; then cat \"$6\" > \"$out.part\"; else cat > \"$out.part\"; fi && mv \"$out.part\" \"$out\"\n");
    ::chmod((*this / "bin/backend/kelfile").c_str(), 0755);
    // The daemon's user writes the printed file.
    ::chmod(root.c_str(), 0755);
    ::chmod((*this / "out").c_str(), 0777);
    sock = *this / "cups.sock";
    if (sock.size() >= sizeof(sockaddr_un{}.sun_path)) return "the socket's path is too long";
    write(*this / "etc/cupsd.conf",
          "Listen " + sock + "\nBrowsing No\nBrowseLocalProtocols none\nLogLevel warn\n"
          "DefaultAuthType None\n<Location />\nOrder allow,deny\nAllow all\n</Location>\n"
          "<Policy default>\n<Limit All>\nOrder deny,allow\nAllow all\n</Limit>\n</Policy>\n");
    write(*this / "etc/cups-files.conf",
          "ServerRoot " + (*this / "etc") + "\nRequestRoot " + (*this / "spool") + "\nTempDir " +
              (*this / "spool/tmp") + "\nCacheDir " + (*this / "cache") + "\nStateDir " + (*this / "state") +
              "\nErrorLog " + (*this / "log/error_log") + "\nAccessLog " + (*this / "log/access_log") +
              "\nPageLog " + (*this / "log/page_log") + "\nPrintcap " + (*this / "printcap") +
              "\nServerBin " + (*this / "bin") + "\n");
    pid = ::fork();
    if (pid == 0) {
      ::setsid();
      std::string c = *this / "etc/cupsd.conf", s = *this / "etc/cups-files.conf";
      ::execl(cupsd, cupsd, "-f", "-c", c.c_str(), "-s", s.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    if (pid < 0) return "cannot fork";
    bool ended = false;
    eventually([&] {
      if (::waitpid(pid, nullptr, WNOHANG) == pid) ended = true;
      return ended || connectable();
    });
    if (ended) pid = 0;
    if (!connectable()) return "cupsd did not start: " + slurp(*this / "log/error_log");
    std::string out = run("lpadmin -h " + sock + " -p kel-test -E -v kelfile:" + job_file());
    if (out.empty()) out = run("lpadmin -h " + sock + " -d kel-test");
    return out.empty() ? out : "lpadmin: " + out;
  }

  // The program's print system is this one until the server goes.
  void use() {
    if (const char* old = std::getenv("CUPS_SERVER")) saved_ = old;
    ::setenv("CUPS_SERVER", sock.c_str(), 1);
    platform::print::reset_print_system();
    used_ = true;
  }

  // The titles of the printer's jobs, finished or not.
  std::vector<std::string> job_titles() const {
    cups_job_t* jobs = nullptr;
    int n = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, "kel-test", 0, CUPS_WHICHJOBS_ALL);
    std::vector<std::string> titles;
    for (int i = 0; i < n; ++i) titles.push_back(jobs[i].title ? jobs[i].title : "");
    cupsFreeJobs(n, jobs);
    return titles;
  }

  std::string root;
  std::string sock;
  pid_t pid = 0;

 private:
  bool used_ = false;
  std::optional<std::string> saved_;

  static void write(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
  bool connectable() const {
    int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    std::strncpy(a.sun_path, sock.c_str(), sizeof a.sun_path - 1);
    bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    ::close(fd);
    return ok;
  }
};

// A fixture of the caller's with the print system of the test's own; skipped where cupsd
// cannot run.
template <typename Base>
class WithCups : public Base {
 protected:
  void SetUp() override {
    Base::SetUp();
    std::string why = server.start();
    if (!why.empty()) GTEST_SKIP() << "no print system of the test's own: " << why;
    server.use();
  }

  CupsServer server;
};

}  // namespace cupstest
