// The settings file's bytes: the defaults against an image of known bytes, every field through
// a round trip, bad values and short files falling back to the defaults.
#include "kel/files/session_layout.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// It ends in a slash because file names are appended to it directly, as in HOME + "DEFAULT.KEY".
// Writer, reader and expected defaults must all be given the same folder, or the key file's
// default would differ between them.
const std::string HOME = "/home/u/.config/kel/";

using IMAGE = std::vector<unsigned char>;

// Stores the low byte first whatever the machine's own byte order: 1660 is 0x067C and becomes 7C
// 06. Nothing checks the range, so at + 1 must lie inside the image.
void PUT16(IMAGE& p, size_t at, uint16_t v) {
  p[at] = static_cast<unsigned char>(v & 0xFF);
  p[at + 1] = static_cast<unsigned char>(v >> 8);
}
// Copies the characters without a terminator. In a zeroed image the byte after them ends the text;
// over older content the remains of a longer text would stay.
void PUTS(IMAGE& p, size_t at, const std::string& s) { std::memcpy(p.data() + at, s.data(), s.size()); }

// The file the defaults make, written out byte by byte from the layout's tables.
IMAGE DEFAULTS_FIXTURE() {
  // Starting from zeros states the expectation for everything not set below: those fields, the
  // gaps, the empty lists and the ends of the texts must all be zero bytes.
  IMAGE p(10240, 0);
  PUT16(p, 0, 144);
  PUTS(p, 2, "Varnel Editor Version 1.00.15");
  // The header describes the layout: settings at 256 with 1660 bytes, lists from 2048 with 1280
  // bytes each, session records from 10240 with 116 bytes each. The four lists therefore end at
  // 2048 + 4 * 1280 = 7168.
  PUT16(p, 130, 256);
  PUT16(p, 132, 1660);
  PUT16(p, 134, 2048);
  PUT16(p, 136, 1280);
  PUT16(p, 138, 10240);
  PUT16(p, 140, 116);
  // The offsets from here on count from the start of the settings, not of the file.
  const size_t c = 256;
  PUT16(p, c + 0, 8);      // tabsize
  PUT16(p, c + 6, 65);     // rmargin
  PUTS(p, c + 88, HOME + "DEFAULT.KEY");
  PUTS(p, c + 348, "tags");
  PUT16(p, c + 478, 1);    // backup
  PUT16(p, c + 746, 2);    // caretshape
  PUT16(p, c + 748, 1);    // caretblink
  PUT16(p, c + 750, 1);    // typereplaces
  PUT16(p, c + 756, 100);  // undolevels
  PUT16(p, c + 758, 1);    // menuaccel
  PUT16(p, c + 760, 0x8000);
  PUT16(p, c + 764, 0x8000);
  PUT16(p, c + 770, 1);    // maximized
  PUTS(p, c + 774, "%f %d");
  PUTS(p, c + 902, "Page %p");
  PUT16(p, c + 1034, 720);
  PUT16(p, c + 1036, 720);
  return p;
}

struct Lists {
  HISTORYLIST open, run, search, replace;
  // Hands out the addresses of the members, so the result is usable only while this object lives.
  // The order is that of the lists in the file, with the open list at 2048.
  HISTORYLISTS all() { return {&open, &run, &search, &replace}; }
};

// Returns READ_INI's result: 0 when the defaults were taken, 1 when the settings were read but the
// lists were not, 2 when both were. The scratch lists serve callers that don't look at the
// histories.
int READ(const IMAGE& p, ConfigInfo& c, Lists* lists = nullptr) {
  Lists scratch;
  return READ_INI(p.data(), p.size(), HOME, c, (lists ? lists : &scratch)->all());
}

// The fixture is built without INI_IMAGE, so a wrong offset that writer and reader share shows up
// here, though a round trip would pass it.
TEST(SettingsLayout, TheDefaultsAreWrittenAsTheKnownBytes) {
  IMAGE image = INI_IMAGE(DEFAULT_CONFIG(HOME), {}, {});
  IMAGE want = DEFAULTS_FIXTURE();
  // The loop below indexes both images by one size, so a difference in length has to stop the test
  // first.
  ASSERT_EQ(image.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) ASSERT_EQ(image[i], want[i]) << "byte " << i;
}

TEST(SettingsLayout, TheKnownBytesReadBackAsTheDefaults) {
  ConfigInfo c;
  c.tabsize = 3;  // every field is overwritten
  ASSERT_EQ(READ(DEFAULTS_FIXTURE(), c), 2);
  ConfigInfo d = DEFAULT_CONFIG(HOME);
  EXPECT_EQ(c.tabsize, 8);
  EXPECT_EQ(c.rmargin, 65);
  EXPECT_EQ(c.undolevels, 100);
  EXPECT_EQ(c.caretshape, 2);
  EXPECT_EQ(c.keyfile, HOME + "DEFAULT.KEY");
  EXPECT_EQ(c.prheader, "%f %d");
  EXPECT_EQ(c.prfooter, "Page %p");
  EXPECT_EQ(c.prleft, 0);
  EXPECT_EQ(c.prright, 0);
  EXPECT_EQ(c.prtop, 720);
  EXPECT_EQ(c.prbottom, 720);
  EXPECT_TRUE(c == d);
}

// Every field with a value of its own comes back as it went.
TEST(SettingsLayout, EveryFieldMakesTheRoundTrip) {
  // The values set below differ from the defaults, so a field that the writer or the reader skips
  // can't pass by falling back to its default.
  ConfigInfo c = DEFAULT_CONFIG(HOME);
  c.tabsize = 4;
  c.expandtabs = 1;
  c.autoindent = 1;
  c.rmargin = 72;
  c.keyfile = "/k/my.key";
  c.startdir = "/src";
  c.defext = "cpp";
  c.tagfile = "/src/TAGS";
  c.striptrailing = 1;
  c.backup = 0;
  // Four different bytes, so a lost or swapped half of the 32-bit value is noticed.
  c.asinterval = 0x12345678;
  c.asnchanges = 10;
  c.locking = 1;
  c.althelp = "/doc/help";
  c.fontkind = 2;
  c.caretshape = 0;
  c.caretblink = 0;
  c.typereplaces = 0;
  c.cutline = 1;
  c.restoresession = 1;
  // 300 is still accepted, while the table of bad values shows 301 replaced by the default.
  c.undolevels = 300;
  c.menuaccel = 0;
  c.framex = 3;
  c.framey = 4;
  c.framecx = 70;
  c.framecy = 20;
  c.framezoomed = 1;
  c.maximized = 0;
  c.saverun = 1;
  c.prheader = "h \xC3\xA9";
  c.prfooter = "f";
  c.prleft = 1;
  c.prright = 2;
  c.prtop = 3;
  c.prbottom = 0xFFFF;
  c.prfontname = "Mono";
  c.prpoints = 11;
  c.searchexact = c.searchmagic = c.searchbackward = 1;
  c.grepexact = c.grepmagic = c.tagexact = 1;
  c.recentfiles = {"/a", "/b", "/c", "/d"};
  Lists in;
  in.open.SAVEARG("x.c");
  in.run.SAVEARG("make");
  // Two entries check the order as well: the one saved last comes back at index 0.
  in.search.SAVEARG("foo");
  in.search.SAVEARG("bar");
  in.replace.SAVEARG("baz");
  IMAGE image = INI_IMAGE(c, in.all(), {});
  ConfigInfo back;
  Lists out;
  ASSERT_EQ(READ(image, back, &out), 2);
  EXPECT_TRUE(back == c);
  EXPECT_STREQ(out.open.GETARG(0), "x.c");
  EXPECT_STREQ(out.run.GETARG(0), "make");
  EXPECT_STREQ(out.search.GETARG(0), "bar");
  EXPECT_STREQ(out.search.GETARG(1), "foo");
  EXPECT_STREQ(out.replace.GETARG(0), "baz");
}

// A bad value of one field gives that field its default and leaves the others as read.
TEST(SettingsLayout, EachBadValueGivesItsDefault) {
  // The offset counts from the start of the settings. The member pointer lets one loop compare
  // whichever field the row damages.
  struct Row {
    const char* field;
    size_t offset;
    uint16_t bad;
    uint16_t ConfigInfo::*member;
  };
  // Several values sit just past what is accepted, such as 17 for tabsize or 3 for caretshape. 256
  // for maximized has a low byte of 0, so a reader looking at that byte alone would give 0 and not
  // the default 1.
  const Row rows[] = {
      {"tabsize 0", 0, 0, &ConfigInfo::tabsize},
      {"tabsize 17", 0, 17, &ConfigInfo::tabsize},
      {"rmargin negative", 6, 0x8000, &ConfigInfo::rmargin},
      {"undolevels 301", 756, 301, &ConfigInfo::undolevels},
      {"undolevels 0xFFFF", 756, 0xFFFF, &ConfigInfo::undolevels},
      {"caretshape 3", 746, 3, &ConfigInfo::caretshape},
      {"fontkind 3", 744, 3, &ConfigInfo::fontkind},
      {"expandtabs 2", 2, 2, &ConfigInfo::expandtabs},
      {"backup 0xFFFF", 478, 0xFFFF, &ConfigInfo::backup},
      {"restoresession 7", 754, 7, &ConfigInfo::restoresession},
      {"maximized 256", 770, 256, &ConfigInfo::maximized},
      {"searchmagic 2", 1074, 2, &ConfigInfo::searchmagic},
  };
  ConfigInfo good = DEFAULT_CONFIG(HOME);
  good.tabsize = 4;  // so that a field left as read is told from one set to its default
  good.defext = "c";
  ConfigInfo defaults = DEFAULT_CONFIG(HOME);
  for (const Row& r : rows) {
    // A fresh image for each row keeps the damage to one field at a time.
    IMAGE image = INI_IMAGE(good, {}, {});
    PUT16(image, 256 + r.offset, r.bad);
    ConfigInfo c;
    ASSERT_EQ(READ(image, c), 2) << r.field;
    EXPECT_EQ(c.*r.member, defaults.*r.member) << r.field;
    // In the tabsize rows the field itself is the damaged one and must be 8, so the check for the
    // untouched 4 applies to the other rows only.
    if (r.member != &ConfigInfo::tabsize) {
      EXPECT_EQ(c.tabsize, 4) << r.field;
    }
    EXPECT_EQ(c.defext, "c") << r.field;
  }
}

// A file that ends inside the header or the settings gives the defaults; one that ends inside
// the lists gives the settings with empty lists; a record cut short is no record.
TEST(SettingsLayout, AFileCutAtEachBoundary) {
  ConfigInfo c = DEFAULT_CONFIG(HOME);
  c.tabsize = 3;
  Lists in;
  in.search.SAVEARG("kept");
  FileInfo f;
  f.fname = "/a.c";
  IMAGE whole = INI_IMAGE(c, in.all(), {f});
  ASSERT_EQ(whole.size(), 10240u + 116u);
  struct Cut {
    size_t n;
    int result;
    uint16_t tabsize;
    size_t records;
  };
  // The settings end at 256 + 1660 = 1916 and the lists at 7168, so a cut from 1916 to 7167 gives
  // result 1. One byte short of 10240 + 116 the record does not count.
  const Cut cuts[] = {{0, 0, 8, 0},         {1, 0, 8, 0},         {143, 0, 8, 0},      {144, 0, 8, 0},
                      {256, 0, 8, 0},       {256 + 1659, 0, 8, 0}, {256 + 1660, 1, 3, 0}, {2048, 1, 3, 0},
                      {2048 + 1280, 1, 3, 0}, {7167, 1, 3, 0},      {7168, 2, 3, 0},     {10240, 2, 3, 0},
                      {10240 + 115, 2, 3, 0}, {10240 + 116, 2, 3, 1}};
  for (const Cut& cut : cuts) {
    IMAGE image(whole.begin(), whole.begin() + static_cast<long>(cut.n));
    ConfigInfo got;
    Lists out;
    // An entry already in the list must be gone after the read even when the file has no lists to
    // replace it; otherwise histories would mix.
    out.search.SAVEARG("stale");
    EXPECT_EQ(READ(image, got, &out), cut.result) << cut.n;
    EXPECT_EQ(got.tabsize, cut.tabsize) << cut.n;
    EXPECT_STREQ(out.search.GETARG(0), cut.result == 2 ? "kept" : "") << cut.n;
    std::vector<FileInfo> records;
    READ_FILEINFOS(image.data(), image.size(), records);
    EXPECT_EQ(records.size(), cut.records) << cut.n;
  }
}

TEST(SettingsLayout, AForeignHeaderGivesTheDefaultsAnotherVersionTextDoesNot) {
  ConfigInfo c = DEFAULT_CONFIG(HOME);
  c.tabsize = 3;
  FileInfo f;
  f.fname = "/a.c";
  IMAGE good = INI_IMAGE(c, {}, {f});
  struct Row {
    const char* what;
    size_t offset;
    uint16_t value;
    bool ours;
    bool records;
  };
  // A wrong record size costs only the session records; the settings and lists are still read. The
  // last row writes "99" over the "di" of "Editor", since the text starts at byte 2, and changes
  // nothing else.
  const Row rows[] = {{"header size", 0, 2, false, false},
                      {"settings offset", 130, 512, false, false},
                      {"settings size", 132, 1000, false, false},
                      {"list size", 136, 1024, false, false},
                      {"record size", 140, 100, true, false},
                      {"version text", 10, 0x3939, true, true}};
  for (const Row& r : rows) {
    IMAGE image = good;
    PUT16(image, r.offset, r.value);
    ConfigInfo got;
    EXPECT_EQ(READ(image, got), r.ours ? 2 : 0) << r.what;
    EXPECT_EQ(got.tabsize, r.ours ? 3 : 8) << r.what;
    std::vector<FileInfo> records;
    EXPECT_EQ(READ_FILEINFOS(image.data(), image.size(), records), r.records) << r.what;
  }
}

// A text without its terminator ends at its field's end, never in the next field.
TEST(SettingsLayout, AnUnterminatedFieldStaysInsideIt) {
  ConfigInfo c = DEFAULT_CONFIG(HOME);
  c.startdir = "/next";
  Lists in;
  // Saved first, this entry moves to index 1, behind the one that gets overwritten, and shows that
  // the damage stops at 2048 + 128.
  in.open.SAVEARG("second");
  in.open.SAVEARG("first");
  IMAGE image = INI_IMAGE(c, in.all(), {});
  std::memset(image.data() + 256 + 88, 'k', 128);  // keyfile, up to startdir
  std::memset(image.data() + 256 + 344, 'e', 4);   // defext, up to tagfile
  std::memset(image.data() + 2048, 'h', 128);      // the first entry of OPENARGS
  ConfigInfo got;
  Lists out;
  ASSERT_EQ(READ(image, got, &out), 2);
  // The last byte of a field is given up for the terminator: 128 bytes of 'k' read as 127, and
  // four of 'e' as three.
  EXPECT_EQ(got.keyfile, std::string(127, 'k'));
  EXPECT_EQ(got.startdir, "/next");
  EXPECT_EQ(got.defext, "eee");
  EXPECT_EQ(got.tagfile, "tags");
  EXPECT_EQ(std::string(out.open.GETARG(0)), std::string(127, 'h'));
  EXPECT_STREQ(out.open.GETARG(1), "second");
}

// A name that does not fit its field is left out: cut, it would name another file.
TEST(SettingsLayout, ANameTooLongForItsFieldIsLeftOut) {
  ConfigInfo c = DEFAULT_CONFIG(HOME);
  std::string long80 = "/" + std::string(79, 'n');  // 80 bytes: no room for the terminator
  std::string fits = "/" + std::string(78, 'f');
  c.recentfiles = {"/one", long80, fits, "/four"};
  // 128 bytes in a field of 128, one too many with the terminator. "html" fails likewise in the
  // four bytes of defext.
  c.startdir = "/" + std::string(127, 'd');
  c.defext = "html";
  // The text has 128 bytes and 127 fit. Cutting there would split the two-byte character, so the
  // cut falls back to 126.
  c.prheader = std::string(126, 'x') + "\xC3\xA9";  // a text is cut, at a character's start
  FileInfo a, b;
  a.fname = long80;
  b.fname = fits;
  IMAGE image = INI_IMAGE(c, {}, {a, b});
  EXPECT_EQ(image.size(), 10240u + 116u);
  ConfigInfo got;
  ASSERT_EQ(READ(image, got), 2);
  // The names after the one left out move up, so the gap is at the end of the list.
  EXPECT_EQ(got.recentfiles, (std::array<std::string, 4>{"/one", fits, "/four", ""}));
  EXPECT_EQ(got.startdir, "");
  EXPECT_EQ(got.defext, "");
  EXPECT_EQ(got.prheader, std::string(126, 'x'));
  std::vector<FileInfo> records;
  ASSERT_TRUE(READ_FILEINFOS(image.data(), image.size(), records));
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].fname, fits);
}

TEST(SettingsLayout, SessionRecordsAreCheckedAsTheyAreRead) {
  FileInfo f;
  f.fname = "/src/a.c";
  // Above 65535, so a line number kept in 16 bits would come back as 4464.
  f.dotline = 70000;
  f.doto = 12;
  f.marked = 1;
  f.markline = 3;
  f.marko = 4;
  f.current = 1;
  f.tabsize = 4;
  f.expandtabs = f.wrap = f.autoindent = f.readonly = 1;
  f.rmargin = 100;
  IMAGE image = INI_IMAGE(DEFAULT_CONFIG(HOME), {}, {f, f});
  std::vector<FileInfo> got;
  ASSERT_TRUE(READ_FILEINFOS(image.data(), image.size(), got));
  ASSERT_EQ(got.size(), 2u);
  const FileInfo& r = got[0];
  EXPECT_EQ(r.fname, f.fname);
  EXPECT_EQ(r.dotline, 70000u);
  EXPECT_EQ(r.doto, 12);
  EXPECT_EQ(r.marked, 1);
  EXPECT_EQ(r.markline, 3u);
  EXPECT_EQ(r.marko, 4);
  EXPECT_EQ(r.current, 1);
  EXPECT_EQ(r.tabsize, 4);
  EXPECT_EQ(r.expandtabs + r.wrap + r.autoindent + r.readonly, 4);
  EXPECT_EQ(r.rmargin, 100);

  struct Bad {
    size_t offset;
    uint16_t value;
    uint16_t FileInfo::*member;
    uint16_t want;
  };
  // The offsets count from the start of a record. The undamaged values, such as 4 for tabsize and
  // 100 for rmargin, differ from the wanted ones, so a fallback can be told from a value left
  // alone.
  const Bad bad[] = {{96, 0, &FileInfo::tabsize, 8},        {96, 20, &FileInfo::tabsize, 8},
                     {86, 5, &FileInfo::marked, 0},         {106, 2, &FileInfo::readonly, 0},
                     {102, 0x9000, &FileInfo::rmargin, 65}, {94, 0xFFFF, &FileInfo::current, 0}};
  for (const Bad& b : bad) {
    IMAGE one = image;
    PUT16(one, 10240 + b.offset, b.value);
    // The same vector is used again, so the reader has to replace its content; if it appended,
    // got[0] would still be the record from the earlier read.
    ASSERT_TRUE(READ_FILEINFOS(one.data(), one.size(), got));
    EXPECT_EQ(got[0].*b.member, b.want) << b.offset;
  }
  // The eight reserved bytes are written as zeros.
  for (size_t i = 108; i < 116; ++i) EXPECT_EQ(image[10240 + i], 0) << i;
}

}  // namespace
