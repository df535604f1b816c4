// Helpers of the printing tests: a private settings file and working folder, a headless
// screen for the questions, driver data made through the driver's own setup entry.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "kernel_fixture.h"
#include "platform/backend/headless.h"
#include "platform/print/print_impl.h"
#include "platform/win.h"

namespace printtest {

// The driver data of a device, from ExtDeviceMode; output set for the file drivers.
inline std::vector<unsigned char> driver_data(const char* driver, const char* device,
                                              const std::string& output = "") {
  HMODULE m = LoadLibrary(driver);
  auto edm = reinterpret_cast<LPFNDEVMODE>(GetProcAddress(m, ORD_EXTDEVICEMODE));
  if (!edm) return {};
  int size = edm(0, m, nullptr, device, "FILE:", nullptr, nullptr, 0);
  std::vector<unsigned char> data(static_cast<size_t>(size));
  auto* dm = reinterpret_cast<DEVMODE*>(data.data());
  if (edm(0, m, dm, device, "FILE:", nullptr, nullptr, DM_COPY) != IDOK) return {};
  if (!output.empty()) {
    auto* extra = reinterpret_cast<FILEDRIVEREXTRA*>(data.data() + dm->dmSize);
    std::strncpy(extra->output, output.c_str(), CCHOUTPUTFILE - 1);
  }
  return data;
}

inline const DEVMODE* as_devmode(const std::vector<unsigned char>& v) {
  return reinterpret_cast<const DEVMODE*>(v.data());
}

class PrintTest : public ::testing::Test {
 protected:
  void SetUp() override {
    hb = &platform::use_headless(80, 25);
    platform::print::set_profile_path(dir / "win.ini");
    platform::print::reset_print_system();
  }
  void TearDown() override { platform::print::set_profile_path(""); }

  TempDir dir;
  ScopedCwd cwd{dir.path()};
  ScopedEnv no_cups{"CUPS_SERVER", (dir / "no-print-system.sock").c_str()};  // none unless a test starts one
  // The unit and the paper of the C locale, whatever the user's are.
  ScopedEnv lc_all{"LC_ALL", nullptr}, lang{"LANG", nullptr}, lc_measurement{"LC_MEASUREMENT", nullptr},
      lc_paper{"LC_PAPER", nullptr};
  platform::HeadlessBackend* hb = nullptr;
};

}  // namespace printtest
