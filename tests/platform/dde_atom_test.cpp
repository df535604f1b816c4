// Global atoms: names shared by number, counted by their additions.
#include <gtest/gtest.h>

#include <string>

#include "platform/win.h"

namespace {

// Checks the table of global atoms: how names are matched, counted, limited in length and read
// back, the last through name_of(). Tests delete the named atoms they add, once for each addition,
// since a leftover would keep a name alive.
std::string name_of(ATOM a) {
  char buf[300];
  UINT n = GlobalGetAtomName(a, buf, sizeof buf);
  return std::string(buf, n);
}

TEST(Atom, OneNameOneAtomWhateverItsCase) {
  ATOM a = GlobalAddAtom("ProgMan-Test-1");
  // Named atoms start at 0xC000; the numbers below are integer atoms.
  ASSERT_GE(a, 0xC000);
  EXPECT_EQ(GlobalAddAtom("PROGMAN-TEST-1"), a);
  EXPECT_EQ(GlobalFindAtom("progman-test-1"), a);
  EXPECT_EQ(name_of(a), "ProgMan-Test-1");  // the first spelling is kept
  EXPECT_NE(GlobalAddAtom("ProgMan-Test-2"), a);
  GlobalDeleteAtom(GlobalFindAtom("ProgMan-Test-2"));
  // Two deletions, because adding the other spelling counted as a second addition.
  GlobalDeleteAtom(a);
  GlobalDeleteAtom(a);
  EXPECT_EQ(GlobalFindAtom("ProgMan-Test-1"), 0);
}

TEST(Atom, LivesUntilItsLastAdditionIsDeleted) {
  ATOM a = GlobalAddAtom("counted");
  GlobalAddAtom("counted");
  // Zero means success; a failed deletion returns the atom itself.
  EXPECT_EQ(GlobalDeleteAtom(a), 0);
  EXPECT_EQ(GlobalFindAtom("counted"), a);
  EXPECT_EQ(name_of(a), "counted");
  EXPECT_EQ(GlobalDeleteAtom(a), 0);
  EXPECT_EQ(GlobalFindAtom("counted"), 0);
  EXPECT_EQ(name_of(a), "");
  EXPECT_EQ(GlobalDeleteAtom(a), a);  // no longer an atom
}

TEST(Atom, IntegerAtomsAndNamesThatAreNone) {
  EXPECT_EQ(GlobalAddAtom("#123"), 123);
  EXPECT_EQ(GlobalFindAtom("#123"), 123);
  EXPECT_EQ(name_of(123), "#123");
  EXPECT_EQ(GlobalDeleteAtom(123), 0);
  // 49152 is 0xC000, the first number of the named atoms.
  EXPECT_EQ(GlobalAddAtom("#49152"), 0);  // beyond the integer atoms
  EXPECT_EQ(GlobalAddAtom(""), 0);
  EXPECT_EQ(GlobalAddAtom(nullptr), 0);
  // A name may have 255 characters at most, so 256 are refused and 255 pass.
  EXPECT_EQ(GlobalAddAtom(std::string(256, 'x').c_str()), 0);
  ATOM longest = GlobalAddAtom(std::string(255, 'x').c_str());
  EXPECT_NE(longest, 0);
  GlobalDeleteAtom(longest);
  EXPECT_EQ(GlobalFindAtom("never added"), 0);
}

TEST(Atom, NameIsCutToTheBuffer) {
  ATOM a = GlobalAddAtom("abcdef");
  char buf[4] = {'?', '?', '?', '?'};
  EXPECT_EQ(GlobalGetAtomName(a, buf, sizeof buf), 3u);
  EXPECT_STREQ(buf, "abc");
  GlobalDeleteAtom(a);
}

}  // namespace
