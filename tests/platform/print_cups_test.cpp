// The CUPS driver against a print system of the test's own: cupsd on a private socket with its
// configuration, spool and a printer whose device writes a file in a folder of the test's, so
// that nothing else on the machine is touched. Skipped where cupsd cannot run.
#include <cups/cups.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>

#include <chrono>
#include <thread>

#include "print_fixture.h"

using namespace printtest;

namespace {

std::string output(const std::string& cmd) {
  FILE* p = ::popen((cmd + " 2>&1").c_str(), "r");
  std::string out;
  char buf[4096];
  for (size_t n; p && (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
  if (p) ::pclose(p);
  return out;
}

std::string run(const std::string& cmd) {
  FILE* p = ::popen((cmd + " 2>&1").c_str(), "r");
  if (!p) return "cannot run " + cmd;
  std::string out;
  char buf[4096];
  for (size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
  int status = ::pclose(p);
  return status == 0 ? std::string() : out.empty() ? "failed: " + cmd : out;
}

bool connectable(const std::string& path) {
  int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un a{};
  a.sun_family = AF_UNIX;
  std::strncpy(a.sun_path, path.c_str(), sizeof a.sun_path - 1);
  bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  ::close(fd);
  return ok;
}

// Waits for a condition of the daemon's (real time: the daemon is a real process).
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
  // Empty when it runs; else why not.
  std::string start() {
    const char* cupsd = "/usr/sbin/cupsd";
    if (::access(cupsd, X_OK) != 0) return "cupsd is not installed";
    if (::access("/usr/sbin/lpadmin", X_OK) != 0) return "lpadmin is not installed";
    for (const char* d : {"etc", "spool", "spool/tmp", "cache", "state", "log", "out", "bin/backend"})
      std::filesystem::create_directories(root / d);
    // The daemon's programs are the system's, but for the device: a backend that writes each
    // job's data to the file its address names.
    for (const char* d : {"daemon", "filter", "notifier"})
      std::filesystem::create_symlink(std::string("/usr/lib/cups/") + d, root / ("bin/" + std::string(d)));
    write_file(root / "bin/backend/kelfile",
               "#!/bin/sh\n"
               "if [ $# -eq 0 ]; then echo 'direct kelfile \"Unknown\" \"Test file\"'; exit 0; fi\n"
               "out=${DEVICE_URI#kelfile:}\n"
               "if [ -n \"$6\" ]; then cat \"$6\" > \"$out.part\"; else cat > \"$out.part\"; fi && mv \"$out.part\" \"$out\"\n");
    ::chmod((root / "bin/backend/kelfile").c_str(), 0755);
    // The daemon's user writes the printed file.
    ::chmod(root.path().c_str(), 0755);
    ::chmod((root / "out").c_str(), 0777);
    sock = root / "cups.sock";
    if (sock.size() >= sizeof(sockaddr_un{}.sun_path)) return "the socket's path is too long";
    write_file(root / "etc/cupsd.conf",
               "Listen " + sock + "\nBrowsing No\nBrowseLocalProtocols none\nLogLevel warn\n"
               "DefaultAuthType None\n<Location />\nOrder allow,deny\nAllow all\n</Location>\n"
               "<Policy default>\n<Limit All>\nOrder deny,allow\nAllow all\n</Limit>\n</Policy>\n");
    write_file(root / "etc/cups-files.conf",
               "ServerRoot " + (root / "etc") + "\nRequestRoot " + (root / "spool") + "\nTempDir " +
                   (root / "spool/tmp") + "\nCacheDir " + (root / "cache") + "\nStateDir " + (root / "state") +
                   "\nErrorLog " + (root / "log/error_log") + "\nAccessLog " + (root / "log/access_log") +
                   "\nPageLog " + (root / "log/page_log") + "\nPrintcap " + (root / "printcap") +
                   "\nServerBin " + (root / "bin") + "\n");
    pid = ::fork();
    if (pid == 0) {
      ::setsid();
      std::string c = root / "etc/cupsd.conf", s = root / "etc/cups-files.conf";
      ::execl(cupsd, cupsd, "-f", "-c", c.c_str(), "-s", s.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    if (pid < 0) return "cannot fork";
    if (!eventually([&] { return connectable(sock) || ::waitpid(pid, nullptr, WNOHANG) == pid; }) || !connectable(sock))
      return "cupsd did not start: " + read_file(root / "log/error_log");
    std::string out = run("lpadmin -h " + sock + " -p kel-test -E -v kelfile:" + (root / "out/job.pdf"));
    if (!out.empty()) return "lpadmin: " + out;
    out = run("lpadmin -h " + sock + " -d kel-test");
    if (!out.empty()) return "lpadmin: " + out;
    return {};
  }
  ~CupsServer() {
    if (pid > 0) {
      ::kill(pid, SIGTERM);
      ::waitpid(pid, nullptr, 0);
    }
  }

  TempDir root;
  std::string sock;
  pid_t pid = 0;
};

class CupsPrinter : public PrintTest {
 protected:
  void SetUp() override {
    PrintTest::SetUp();
    std::string why = server.start();
    if (!why.empty()) GTEST_SKIP() << "no print system of the test's own: " << why;
    env.emplace("CUPS_SERVER", server.sock.c_str());
    platform::print::reset_print_system();
  }
  void TearDown() override {
    env.reset();
    platform::print::reset_print_system();
    PrintTest::TearDown();
  }
  // The jobs the print system has finished, by title.
  std::vector<std::string> finished_titles() {
    cups_job_t* jobs = nullptr;
    int n = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, "kel-test", 0, CUPS_WHICHJOBS_ALL);
    std::vector<std::string> titles;
    for (int i = 0; i < n; ++i) titles.push_back(jobs[i].title ? jobs[i].title : "");
    cupsFreeJobs(n, jobs);
    return titles;
  }

  CupsServer server;
  std::optional<ScopedEnv> env;
};

TEST_F(CupsPrinter, TheDestinationIsAPrinterOfTheListAndTheDefault) {
  EXPECT_EQ(platform::print::profile_string("windows", "device"), "kel-test,CUPS,CUPS:");
  EXPECT_EQ(platform::print::profile_string("devices", "kel-test"), "CUPS,CUPS:");
  auto keys = platform::print::profile_keys("devices");
  EXPECT_EQ(keys, (std::vector<std::string>{"PDF", "kel-test", "Text"}));
  EXPECT_EQ(CreateDC("CUPS", "no-such-queue", "CUPS:", nullptr), 0);
}

TEST_F(CupsPrinter, APrintedDocumentArrivesAsAJobTitledByItsName) {
  std::vector<unsigned char> data = driver_data("CUPS", "kel-test");
  ASSERT_FALSE(data.empty());
  HDC dc = CreateDC("CUPS", "kel-test", "CUPS:", as_devmode(data));
  ASSERT_TRUE(dc);
  ASSERT_GT(Escape(dc, STARTDOC, 7, "doc.txt", nullptr), 0);
  TextOut(dc, 0, 0, "Hello from the editor", -1);
  TextOut(dc, 0, 200, "Grüße 漢字", -1);
  ASSERT_GT(Escape(dc, NEWFRAME, 0, nullptr, nullptr), 0);
  ASSERT_GT(Escape(dc, ENDDOC, 0, nullptr, nullptr), 0);
  DeleteDC(dc);
  std::string out = server.root / "out/job.pdf";
  ASSERT_TRUE(eventually([&] {
    return std::filesystem::exists(out) && read_file(out).find("%%EOF") != std::string::npos;
  })) << read_file(server.root / "log/error_log") << output("lpstat -h " + server.sock + " -l -p -W all -o");
  std::string text;
  ASSERT_TRUE(eventually([&] {
    text = run("pdftotext -enc UTF-8 " + out + " " + (dir / "job.txt"));
    return text.empty();
  }));
  text = read_file(dir / "job.txt");
  EXPECT_NE(text.find("Hello from the editor"), std::string::npos) << text;
  EXPECT_NE(text.find("Grüße 漢字"), std::string::npos) << text;
  EXPECT_EQ(finished_titles(), (std::vector<std::string>{"doc.txt"}));
}

TEST_F(CupsPrinter, ACancelledDocumentMakesNoJob) {
  HDC dc = CreateDC("CUPS", "kel-test", "CUPS:", nullptr);
  ASSERT_TRUE(dc);
  ASSERT_GT(Escape(dc, STARTDOC, 3, "gone", nullptr), 0);
  TextOut(dc, 0, 0, "never printed", -1);
  Escape(dc, NEWFRAME, 0, nullptr, nullptr);
  Escape(dc, ABORTDOC, 0, nullptr, nullptr);
  DeleteDC(dc);
  EXPECT_TRUE(finished_titles().empty());
  EXPECT_FALSE(std::filesystem::exists(server.root / "out/job.pdf"));
}

TEST_F(CupsPrinter, TheSetupTakesCopiesAndMediaAndRefusesWhatIsNotSound) {
  HMODULE m = LoadLibrary("CUPS");
  auto edm = reinterpret_cast<LPFNDEVMODE>(GetProcAddress(m, ORD_EXTDEVICEMODE));
  std::vector<unsigned char> data = driver_data("CUPS", "kel-test");
  std::vector<unsigned char> before = data;
  auto* dm = reinterpret_cast<DEVMODE*>(data.data());
  auto media = [&] { return std::string(reinterpret_cast<CUPSDRIVEREXTRA*>(data.data() + dm->dmSize)->media); };

  for (const char* copies : {"0", "1000", "x"}) {
    hb->message_boxes.clear();
    hb->type(copies);
    hb->key("Enter");
    hb->answer(IDOK);
    hb->key("Esc");
    EXPECT_EQ(edm(0, m, dm, "kel-test", "CUPS:", as_devmode(before), nullptr, DM_PROMPT | DM_COPY | DM_MODIFY), IDCANCEL);
    ASSERT_EQ(hb->message_boxes.size(), 1u) << copies;
    EXPECT_NE(hb->message_boxes[0].text.find("Copies"), std::string::npos);
    EXPECT_EQ(data, before);
  }
  hb->message_boxes.clear();
  hb->type("1");
  hb->key("Tab");
  hb->type("no-such-media");
  hb->key("Enter");
  hb->answer(IDOK);
  hb->key("Esc");
  EXPECT_EQ(edm(0, m, dm, "kel-test", "CUPS:", as_devmode(before), nullptr, DM_PROMPT | DM_COPY | DM_MODIFY), IDCANCEL);
  EXPECT_EQ(data, before);
  ASSERT_EQ(hb->message_boxes.size(), 1u);

  hb->type("3");
  hb->key("Tab");
  hb->type("iso_a5_148x210mm");
  hb->key("Enter");
  ASSERT_EQ(edm(0, m, dm, "kel-test", "CUPS:", as_devmode(before), nullptr, DM_PROMPT | DM_COPY | DM_MODIFY), IDOK);
  EXPECT_EQ(dm->dmCopies, 3);
  EXPECT_EQ(media(), "iso_a5_148x210mm");
  HDC dc = CreateDC("CUPS", "kel-test", "CUPS:", dm);
  EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 4195 - 360);  // the page is the media's
  DeleteDC(dc);
  EXPECT_EQ(hb->pending(), 0u);
}

TEST_F(CupsPrinter, ANameLongerThanTheDeviceFieldStillFindsItsDestination) {
  const std::string name = "kel-test-with-a-name-longer-than-the-device-field";
  ASSERT_EQ(run("lpadmin -h " + server.sock + " -p " + name + " -E -v kelfile:" + (server.root / "out/long.pdf")), "");
  platform::print::forget_destinations();
  EXPECT_EQ(platform::print::profile_string("devices", name), "CUPS,CUPS:");
  std::vector<unsigned char> data = driver_data("CUPS", name.c_str());
  ASSERT_FALSE(data.empty());
  EXPECT_EQ(std::string(as_devmode(data)->dmDeviceName), name.substr(0, CCHDEVICENAME - 1));
  // The name as a record of 32 characters keeps it still prints there.
  HDC dc = CreateDC("CUPS", name.substr(0, CCHDEVICENAME - 1).c_str(), "CUPS:", as_devmode(data));
  ASSERT_TRUE(dc);
  ASSERT_GT(Escape(dc, STARTDOC, 4, "long", nullptr), 0);
  TextOut(dc, 0, 0, "to the long name", -1);
  Escape(dc, NEWFRAME, 0, nullptr, nullptr);
  ASSERT_GT(Escape(dc, ENDDOC, 0, nullptr, nullptr), 0);
  DeleteDC(dc);
  EXPECT_TRUE(eventually([&] { return std::filesystem::exists(server.root / "out/long.pdf"); }));
}

}  // namespace
