// The system's settings: the file's entries over the system's own printer entries, key lists
// that do not fit, writing, and the measurement unit from the locale.
#include <cstdlib>

#include "print_fixture.h"

using namespace printtest;

namespace {

// Both helpers read through GetProfileString into a buffer of exactly n bytes, so a test sets the
// limit it wants to see applied. get asks for one value; keys passes a null key, which asks for
// the section's key names instead.
class Profile : public PrintTest {
 protected:
  std::string get(const char* section, const char* key, int n = 256) {
    std::vector<char> buf(static_cast<size_t>(n));
    // The default "(none)" tells a missing entry from one that is there but empty, which gives "".
    // The length returned has to match the text in the buffer, so each get also checks that the
    // count leaves out the terminator, even for a value that was cut.
    int len = GetProfileString(section, key, "(none)", buf.data(), n);
    EXPECT_EQ(len, static_cast<int>(std::strlen(buf.data())));
    return buf.data();
  }
  // The key list as GetProfileString gives it, and its length.
  std::pair<std::vector<std::string>, int> keys(const char* section, int n) {
    // Filled with 'x' because a zeroed buffer would hide a terminator the call forgot to write.
    std::vector<char> buf(static_cast<size_t>(n), 'x');
    int len = GetProfileString(section, nullptr, "", buf.data(), n);
    std::vector<std::string> names;
    // Each name ends with a zero and an empty name ends the list, so the walk stops at the first
    // empty string; an empty list gives no names.
    for (const char* p = buf.data(); *p; p += std::strlen(p) + 1) names.push_back(p);
    return {names, len};
  }
};

TEST_F(Profile, TheFileWinsOverTheSystemsEntries) {
  // The text mixes both line ends, blanks around an entry, a comment and a line without '='. None
  // of these may show up in the values read below.
  write_file(dir / "win.ini",
             "; a comment\n"
             "[Windows]\r\n"
             "  Device = Office,CUPS,CUPS:  \n"
             "NullPort=\n"
             "[devices]\n"
             "Office=CUPS,CUPS:\n"
             "Old=EPSON9.DRV,LPT1:,COM1:\n"
             "pdf=PDF,LPT2:\n"
             "[intl]\n"
             "iMeasure=0\n"
             "garbage line\n");
  struct Case {
    const char* section;
    const char* key;
    std::string value;
  };
  for (const Case& c : std::vector<Case>{
           {"windows", "device", "Office,CUPS,CUPS:"},
           {"WINDOWS", "nullport", ""},  // said, even empty: the file's
           {"devices", "Old", "EPSON9.DRV,LPT1:,COM1:"},
           {"devices", "PDF", "PDF,LPT2:"},      // the file's, by a key of another case
           {"devices", "Text", "TEXT,FILE:"},    // the system's
           {"devices", "Nowhere", "(none)"},
           {"intl", "iMeasure", "0"},
           {"nosuch", "key", "(none)"}})
    EXPECT_EQ(get(c.section, c.key), c.value) << c.section << "/" << c.key;
  // The default differs from the file's 0, so a 0 can only come from the entry.
  EXPECT_EQ(GetProfileInt("intl", "iMeasure", 1), 0u);
  // An empty entry is a value for the string read above, but a number read falls back to its
  // default.
  EXPECT_EQ(GetProfileInt("windows", "NullPort", 7), 7u);  // no digits
  // The file's names come first, in file order, then the system's that the file does not have.
  // "pdf" hides the system's "PDF", as names match without regard to case, and the file's spelling
  // is kept.
  auto [names, len] = keys("devices", 545);
  EXPECT_EQ(names, (std::vector<std::string>{"Office", "Old", "pdf", "Text"}));
}

TEST_F(Profile, WithoutAFileTheSystemSaysWhatItHas) {
  EXPECT_EQ(get("windows", "device"), "PDF,PDF,FILE:");  // no print system here
  EXPECT_EQ(get("windows", "NullPort"), "None");
  auto [names, len] = keys("devices", 545);
  EXPECT_EQ(names, (std::vector<std::string>{"PDF", "Text"}));
  // 3 + 1 + 4 + 1: each name's terminator is counted, the one that closes the list is not.
  EXPECT_EQ(len, 9);  // "PDF\0Text\0"
  EXPECT_EQ(GetProfileInt("intl", "iMeasure", 1), 1u);
}

TEST_F(Profile, ValuesAndKeyListsAreCutToTheBuffer) {
  std::string many = "[devices]\n";
  // Numbers 0 to 9 take 17 bytes each with their terminator and the others 18, 1790 in all, far
  // beyond the 545 offered below.
  for (int i = 0; i < 100; ++i) many += "Printer number " + std::to_string(i) + "=TEXT,FILE:\n";
  many += "[windows]\ndevice=" + std::string(300, 'D') + ",TEXT,FILE:\n";
  write_file(dir / "win.ini", many);
  // The value is 311 characters long; a buffer of 109 holds 108 of them and the terminator.
  EXPECT_EQ(get("windows", "device", 109).size(), 108u);
  auto [names, len] = keys("devices", 545);
  EXPECT_EQ(len, 543);  // did not fit: n - 2
  ASSERT_FALSE(names.empty());
  for (const std::string& n : names) EXPECT_EQ(n.rfind("Printer number ", 0), 0u) << n;  // whole names only
  // The prefix check above would accept a name cut within its digits; the last name having the
  // number its place calls for rules that out. At most 30 names can fit, as they take 530 bytes
  // and the next would end at 548.
  EXPECT_EQ(names.back(), "Printer number " + std::to_string(names.size() - 1));
  // The file's 100 and the system's PDF and Text.
  EXPECT_EQ(platform::print::profile_keys("devices").size(), 102u);  // and without a limit
  char tiny[1] = {'x'};
  // One byte has room for the terminator only. The n - 2 rule would give -1 here, so the length
  // has to stop at 0.
  EXPECT_EQ(GetProfileString("devices", nullptr, "", tiny, 1), 0);
  EXPECT_EQ(tiny[0], '\0');
}

TEST_F(Profile, WritingKeepsTheRestOfTheFile) {
  write_file(dir / "win.ini", "; mine\n[windows]\ndevice=Text,TEXT,FILE:\nBeep=yes\n\n[intl]\nsCountry=X\n");
  // An existing key is replaced where it stands and takes the new spelling. A new key goes to the
  // end of its section, a new section to the end of the file, and a null value removes the line.
  EXPECT_TRUE(WriteProfileString("windows", "DEVICE", "PDF,PDF,FILE:"));
  EXPECT_TRUE(WriteProfileString("intl", "iMeasure", "0"));
  EXPECT_TRUE(WriteProfileString("new", "key", "value"));
  EXPECT_TRUE(WriteProfileString("windows", "Beep", nullptr));
  EXPECT_EQ(read_file(dir / "win.ini"),
            "; mine\n[windows]\nDEVICE=PDF,PDF,FILE:\n\n[intl]\nsCountry=X\niMeasure=0\n[new]\nkey=value\n");
  // A null key removes the whole section with its header; the blank line before it belongs to
  // [windows] and stays.
  EXPECT_TRUE(WriteProfileString("intl", nullptr, nullptr));
  EXPECT_EQ(read_file(dir / "win.ini"), "; mine\n[windows]\nDEVICE=PDF,PDF,FILE:\n\n[new]\nkey=value\n");
  platform::print::set_profile_path(dir / "no/such/win.ini");
  EXPECT_FALSE(WriteProfileString("a", "b", "c"));
}

// A locale that is not installed still names its territory.
TEST_F(Profile, WithoutTheLocalesDataItsTerritoryTellsTheUnitAndThePaper) {
  struct Case {
    const char* lang;
    int measure;  // -1: no answer
    short paper;
  };
  // The part after the underscore decides: US gives inches and Letter, DE metric and A4, CA metric
  // but Letter. A name without a territory gives no unit, and A4 for the paper.
  for (const Case& c : std::vector<Case>{{"xx_US.UTF-8", 1, DMPAPER_LETTER},
                                         {"xx_DE.UTF-8", 0, DMPAPER_A4},
                                         {"xx_CA@euro", 0, DMPAPER_LETTER},
                                         {"C.UTF-8", -1, DMPAPER_A4},
                                         {"xx", -1, DMPAPER_A4}}) {
    ScopedEnv named("LANG", c.lang);
    // The default -1 passes through an unsigned result; the cast turns it back so that it compares
    // with the table.
    EXPECT_EQ(static_cast<int>(GetProfileInt("intl", "iMeasure", -1)), c.measure) << c.lang;
    EXPECT_EQ(platform::print::locale_paper(), c.paper) << c.lang;
  }
}

// The unit comes from the locale's measurement; locales are compiled into a folder of the test's.
TEST_F(Profile, TheMeasurementUnitFollowsTheLocale) {
  std::string locales = dir / "locales";
  std::filesystem::create_directory(locales);
  for (const char* l : {"en_US", "de_DE"}) {
    std::string cmd = "localedef -i " + std::string(l) + " -f UTF-8 " + locales + "/" + l + ".UTF-8 >/dev/null 2>&1";
    if (std::system(cmd.c_str()) != 0) GTEST_SKIP() << "localedef cannot make the " << l << " locale here";
  }
  ScopedEnv path("LOCPATH", locales.c_str());
  // LC_ALL overrides LANG and each single category, so it has to be out of the way for the
  // settings below to count.
  ScopedEnv all("LC_ALL", nullptr);
  ScopedEnv lang("LANG", "en_US.UTF-8");
  EXPECT_EQ(GetProfileInt("intl", "iMeasure", 7), 1u);
  {
    ScopedEnv m("LC_MEASUREMENT", "de_DE.UTF-8");
    EXPECT_EQ(GetProfileInt("intl", "iMeasure", 7), 0u);
    EXPECT_EQ(platform::print::locale_paper(), DMPAPER_LETTER);  // the paper is another category
    // Written only after the locale's own answer was checked, since from here on the file's entry
    // hides it.
    write_file(dir / "win.ini", "[intl]\niMeasure=1\n");
    EXPECT_EQ(GetProfileInt("intl", "iMeasure", 7), 1u);  // the settings say
  }
  ScopedEnv p("LC_PAPER", "de_DE.UTF-8");
  EXPECT_EQ(platform::print::locale_paper(), DMPAPER_A4);
}

}  // namespace
