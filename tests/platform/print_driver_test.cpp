// The built-in drivers by name and their setup entries: the data they give, what they take
// from data given to them, and that a failure or a cancel leaves the caller's data alone.
#include "print_fixture.h"

using namespace printtest;

namespace {

class Drivers : public PrintTest {};

TEST_F(Drivers, ANameOnlySelectsABuiltInDriver) {
  struct Case {
    const char* name;
    bool found;
  };
  for (const Case& c : std::vector<Case>{{"PDF", true}, {"pdf.drv", true}, {"TEXT.DRV", true}, {"Cups", true},
                                         {"EPSON9.DRV", false}, {"/tmp/evil.so", false}, {"", false},
                                         {"PDF.DRV.DRV", false}}) {
    HMODULE m = LoadLibrary(c.name);
    EXPECT_EQ(m >= 32, c.found) << c.name;
    EXPECT_EQ(GetProcAddress(m, ORD_EXTDEVICEMODE) != nullptr, c.found) << c.name;
    EXPECT_EQ(GetProcAddress(m, ORD_DEVICEMODE) != nullptr, c.found) << c.name;
    EXPECT_EQ(GetProcAddress(m, 91), nullptr);
    if (!c.found) {
      EXPECT_EQ(CreateDC(c.name, "Text", "FILE:", nullptr), 0) << c.name;
    }
  }
}

LPFNDEVMODE entry(const char* driver, HMODULE* m) {
  *m = LoadLibrary(driver);
  return reinterpret_cast<LPFNDEVMODE>(GetProcAddress(*m, ORD_EXTDEVICEMODE));
}

TEST_F(Drivers, DataFromAnotherDriverOrDeviceKeepsOnlyTheCommonFields) {
  HMODULE text;
  LPFNDEVMODE edm = entry("TEXT", &text);
  ASSERT_TRUE(edm);
  int size = edm(0, text, nullptr, "Text", "FILE:", nullptr, nullptr, 0);
  EXPECT_EQ(size, static_cast<int>(sizeof(DEVMODE) + sizeof(FILEDRIVEREXTRA)));

  std::vector<unsigned char> pdf = driver_data("PDF", "PDF", "/tmp/elsewhere.pdf");
  ASSERT_FALSE(pdf.empty());
  auto* in = reinterpret_cast<DEVMODE*>(pdf.data());
  in->dmOrientation = DMORIENT_LANDSCAPE;
  std::vector<unsigned char> out(static_cast<size_t>(size));
  auto* dm = reinterpret_cast<DEVMODE*>(out.data());
  ASSERT_EQ(edm(0, text, dm, "Text", "FILE:", in, nullptr, DM_COPY | DM_MODIFY), IDOK);
  EXPECT_STREQ(dm->dmDeviceName, "Text");
  EXPECT_EQ(dm->dmOrientation, DMORIENT_LANDSCAPE);
  EXPECT_STREQ(reinterpret_cast<FILEDRIVEREXTRA*>(out.data() + dm->dmSize)->output, "");  // not the PDF's file

  // Its own data for the same device keeps its file; an end missing from the text is supplied.
  std::vector<unsigned char> mine = driver_data("TEXT", "Text", "");
  std::memset(mine.data() + sizeof(DEVMODE), 'a', sizeof(FILEDRIVEREXTRA));
  ASSERT_EQ(edm(0, text, dm, "Text", "FILE:", as_devmode(mine), nullptr, DM_COPY | DM_MODIFY), IDOK);
  EXPECT_EQ(std::strlen(reinterpret_cast<FILEDRIVEREXTRA*>(out.data() + dm->dmSize)->output), CCHOUTPUTFILE - 1u);
}

TEST_F(Drivers, AFailedOrCancelledSetupWritesNothing) {
  HMODULE cups;
  LPFNDEVMODE edm = entry("CUPS", &cups);
  std::vector<unsigned char> out(8192, 0xAB);
  auto* dm = reinterpret_cast<DEVMODE*>(out.data());
  EXPECT_LT(edm(0, cups, dm, "NoSuchQueue", "CUPS:", nullptr, nullptr, DM_COPY), 0);
  EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](unsigned char c) { return c == 0xAB; }));
  HMODULE text;
  edm = entry("TEXT", &text);
  EXPECT_LT(edm(0, text, nullptr, "Text", "FILE:", nullptr, nullptr, DM_COPY), 0);  // nowhere to write
}

}  // namespace
