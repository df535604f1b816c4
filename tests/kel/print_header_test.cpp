// The margins as text in the user's unit and back, and the escapes of headers and footers.
#include <gtest/gtest.h>

#include "kel/print/print.h"

namespace {

struct UnitGuard {
  explicit UnitGuard(int32_t u) { I_DIVAMOUNT = u; }
  ~UnitGuard() { I_DIVAMOUNT = 1440; }
};

TEST(Twips, AsTextInInchesAndCentimetres) {
  struct Case {
    int32_t unit, twips;
    const char* text;
  } cases[] = {
      {1440, 0, "0.00"},      {1440, 720, "0.50"},    {1440, 1440, "1.00"},  {1440, 2160, "1.50"},
      {1440, 1512, "1.05"},   {1440, 1425, "0.99"},   {1440, 7, "0.00"},     {1440, 8, "0.01"},
      {1440, 32767, "22.75"},  // the largest margin the settings hold
      {1440, 1439, "1.00"},   // rounds up into the next whole unit, never "0.100"
      {1440, 2879, "2.00"},   {567, 720, "1.27"},     {567, 1134, "2.00"},   {567, 0, "0.00"},
      {567, 566, "1.00"},     {567, 283, "0.50"},     {1440, 100000, "69.44"},
  };
  for (const Case& c : cases) {
    UnitGuard g(c.unit);
    EXPECT_EQ(TWIPSTOASCII(c.twips), c.text) << c.twips << " twips in " << c.unit;
  }
}

TEST(Twips, FromTextInInchesAndCentimetres) {
  struct Case {
    int32_t unit;
    const char* text;
    int32_t twips;
  } cases[] = {
      {1440, "", 0},         {1440, "1.5", 2160},  {1440, "0.5", 720},    {1440, "2", 2880},
      {1440, "1.05", 1512},  {1440, "0.99", 1425}, {1440, ".5", 720},     {1440, "1.", 1440},
      {1440, "1.0", 1440},   {1440, "1.999", 2865}, {1440, "abc", 0},     {1440, "1.5in", 2160},
      {1440, "-1", -1440},   {567, "2", 1134},     {567, "1.27", 720},    {567, "0.5", 283},
      // Beyond 16 bits the value is still exact, for the dialog to refuse.
      {1440, "23", 33120},   {1440, "100000", 144000000},
  };
  for (const Case& c : cases) {
    UnitGuard g(c.unit);
    EXPECT_EQ(ASCIITOTWIPS(c.text), c.twips) << '"' << c.text << "\" in " << c.unit;
  }
}

TEST(Twips, TextAndBackKeepEveryHundredth) {
  for (int32_t unit : {1440, 567}) {
    UnitGuard g(unit);
    for (int32_t hundredths = 0; hundredths < 300; ++hundredths) {
      int32_t twips = hundredths * unit / 100;
      EXPECT_EQ(ASCIITOTWIPS(TWIPSTOASCII(twips).c_str()), twips) << twips << " in " << unit;
    }
  }
}

TEST(Header, EveryEscape) {
  const std::string stamp = "12-21-26 9:50am";
  struct Case {
    const char* text;
    const char* fname;
    int page;
    const char* expanded;
  } cases[] = {
      {"%f %d", "/home/u/doc.txt", 1, "/home/u/doc.txt 12-21-26 9:50am"},
      {"%F %D", "/home/u/doc.txt", 1, "/home/u/doc.txt 12-21-26 9:50am"},
      {"%f %d", "", 1, " 12-21-26 9:50am"},  // an untitled buffer
      {"Page %p", "", 7, "Page 7"},
      {"Page %P of it", "", 12345, "Page 12345 of it"},
      {"50%%off", "", 1, "50off"},  // no way to print a percent sign
      {"a%qb", "", 1, "ab"},
      {"end%", "", 1, "end"},
      {"%", "", 1, ""},
      {"", "x", 1, ""},
      {"%p%p%f", "f", 3, "33f"},
      {"caf\xC3\xA9 %f", "\xE6\x96\x87.txt", 1, "caf\xC3\xA9 \xE6\x96\x87.txt"},
  };
  for (const Case& c : cases) EXPECT_EQ(HEADER_TEXT(c.text, c.fname, c.page, stamp), c.expanded) << c.text;
}

TEST(Header, LongNamesAreCutAt255BytesOnACharacterStart) {
  const std::string longname = "/" + std::string(300, 'n');
  EXPECT_EQ(HEADER_TEXT("%f", longname, 1, ""), longname.substr(0, 255));
  EXPECT_EQ(HEADER_TEXT("%f %f", "/" + std::string(200, 'a'), 1, "").size(), 255u);
  // 254 ASCII bytes, then a two-byte character that would end at 256: it is left out whole.
  std::string name(254, 'a');
  std::string got = HEADER_TEXT("%f\xC3\xA9", name, 1, "");
  EXPECT_EQ(got, name);
  // A three-byte character ending exactly at 255 stays.
  std::string name2(252, 'b');
  EXPECT_EQ(HEADER_TEXT("%f\xE6\x96\x87", name2, 1, ""), name2 + "\xE6\x96\x87");
  EXPECT_EQ(HEADER_TEXT(std::string(255, 'x'), "", 1, ""), std::string(255, 'x'));
}

}  // namespace
