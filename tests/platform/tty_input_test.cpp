// The terminal input decoder: byte sequences as terminals send them, and the events they give.
#include <gtest/gtest.h>

#include "platform/backend/tty/input.h"
#include "platform/backend/tty/legacy_keys.h"
#include "tests/platform/tty_describe.h"

namespace {

using tty_test::decode;
using tty_test::describe;
using tty_test::printable_bytes;

// Drives the input decoder with tables that pair raw bytes with the events they must give, both in
// the short text form of describe. Most tests hand their table to check, which decodes every row
// whole and then cut in two at each position, so a row also proves that the decoder keeps its
// state between reads. The later tests feed a Decoder by hand where timing, size limits or the
// amount held matter. The last one takes its rows from the legacy key table itself.
struct Case {
  std::string bytes;
  std::vector<std::string> events;
};

// A row of n bytes is decoded n times: once whole and once for each of the n - 1 inner cuts. Each
// decode uses a new Decoder, so nothing leaks between rows. The final flush comes only after the
// last piece, so a cut right after ESC must not yield a lone Esc.
void check(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    EXPECT_EQ(decode({c.bytes}), c.events) << "input: " << printable_bytes(c.bytes);
    // Split anywhere, a sequence must decode the same: reads end where they like.
    for (size_t i = 1; i < c.bytes.size(); ++i)
      EXPECT_EQ(decode({c.bytes.substr(0, i), c.bytes.substr(i)}), c.events)
          << "input: " << printable_bytes(c.bytes) << " split at " << i;
  }
}

// ASCII characters are mapped back to a key, with Shift where the table shows it; others carry
// only their text, with key number 0. A byte that cannot be UTF-8 becomes U+FFFD and the next one
// is still read. The literal "\xff" "a" is in two parts because a hex escape would otherwise
// swallow the a.
TEST(TtyInput, TextArrivesWithItsKey) {
  check({
      {"a", {"A 'a'"}},
      {"A", {"Shift+A 'A'"}},
      {"*", {"Shift+8 '*'"}},  // a typed star is never the keypad's Gray *
      {"+-/<", {"+ '+'", "- '-'", "/ '/'", "< '<'"}},
      {" ", {"Space ' '"}},
      {"\xc3\xa9", {"vk0/0 '\xc3\xa9'"}},
      {"\xe4\xb8\xad", {"vk0/0 '\xe4\xb8\xad'"}},
      {"\xf0\x9f\x98\x80x", {"vk0/0 '\xf0\x9f\x98\x80'", "X 'x'"}},
      {"\xff" "a", {"vk0/0 '\xef\xbf\xbd'", "A 'a'"}},
      {"\xc3", {"vk0/0 '\xef\xbf\xbd'"}},  // cut short, and nothing more came
  });
}

TEST(TtyInput, ControlBytes) {
  check({
      {"\r", {"Enter"}},
      {"\t", {"Tab"}},
      {"\x7f", {"BkSp"}},
      {"\x08", {"Ctrl+BkSp"}},
      {"\x01\x1a", {"Ctrl+A", "Ctrl+Z"}},
      {"\x0d\x0a", {"Enter", "Ctrl+J"}},
      {"\x1d", {"Ctrl+]"}},
      {"\x1f", {"Ctrl+-"}},
      {std::string(1, '\0'), {"Ctrl+Space"}},
  });
}

// ESC before a key means Alt, but it also begins sequences, so the introducers [, ] and O count as
// Alt keys only when nothing follows. A double ESC is Alt only before a sequence: before x, the
// first is a key of its own.
TEST(TtyInput, EscAndAltPrefix) {
  check({
      {"\x1b", {"Esc"}},
      {"\x1b\x1b", {"Esc", "Esc"}},
      {"\x1bx", {"Alt+X 'x'"}},
      {"\x1bX", {"Alt+Shift+X 'X'"}},
      {"\x1b" "1", {"Alt+1 '1'"}},
      {"\x1b-", {"Alt+- '-'"}},
      {"\x1b<", {"Alt+< '<'"}},
      {"\x1b\x7f", {"Alt+BkSp"}},
      {"\x1b\r", {"Alt+Enter"}},
      {"\x1b\x01", {"Alt+Ctrl+A"}},
      {"\x1b]", {"Alt+] ']'"}},
      {"\x1b[", {"Alt+[ '['"}},  // alone: not the start of a sequence after all
      {"\x1bO", {"Alt+Shift+O 'O'"}},
      {"\x1b\xc3\xa9", {"vk0/4 '\xc3\xa9'"}},
      {"\x1b\x1b[A", {"Alt+Up"}},  // rxvt
      {"\x1b\x1bx", {"Esc", "Alt+X 'x'"}},
  });
}

// The modifier parameter is 1 plus a mask of Shift 1, Alt 2, Ctrl 4 and Meta 8. So 6 is 1 + 1 + 4,
// Ctrl+Shift, and 9 is 1 + 8, which reads as Alt.
TEST(TtyInput, LegacyCursorAndEditingKeys) {
  check({
      {"\x1b[A\x1b[B\x1b[C\x1b[D", {"Up", "Down", "Right", "Left"}},
      {"\x1bOA\x1bOD", {"Up", "Left"}},
      {"\x1b[1;5A", {"Ctrl+Up"}},
      {"\x1b[1;2D", {"Shift+Left"}},
      {"\x1b[1;6C", {"Ctrl+Shift+Right"}},
      {"\x1b[1;3B", {"Alt+Down"}},
      {"\x1b[1;9B", {"Alt+Down"}},  // Meta
      {"\x1b[H\x1b[F\x1b[1~\x1b[4~", {"Home", "End", "Home", "End"}},
      {"\x1b[1;5H\x1b[1;6F", {"Ctrl+Home", "Ctrl+Shift+End"}},
      {"\x1b[2~\x1b[3~", {"Ins", "Del"}},
      {"\x1b[3;5~\x1b[3;2~\x1b[2;5~\x1b[2;2~", {"Ctrl+Del", "Shift+Del", "Ctrl+Ins", "Shift+Ins"}},
      {"\x1b[5~\x1b[6~\x1b[5;5~\x1b[6;6~", {"PgUp", "PgDn", "Ctrl+PgUp", "Ctrl+Shift+PgDn"}},
      {"\x1b[Z", {"Shift+Tab"}},
      {"\x1bO5A", {"Ctrl+Up"}},
  });
}

// The numbers before the tilde have gaps (15 is F5 but 17 is F6), so they cannot be computed from
// the key by one offset.
TEST(TtyInput, LegacyFunctionKeys) {
  check({
      {"\x1bOP\x1bOQ\x1bOR\x1bOS", {"F1", "F2", "F3", "F4"}},
      {"\x1b[1;2P\x1b[1;5Q\x1b[1;3S", {"Shift+F1", "Ctrl+F2", "Alt+F4"}},
      {"\x1b[13~", {"F3"}},
      {"\x1b[15~\x1b[17~\x1b[21~\x1b[23~\x1b[24~", {"F5", "F6", "F10", "F11", "F12"}},
      {"\x1b[24;5~\x1b[23;2~\x1b[15;3~", {"Ctrl+F12", "Shift+F11", "Alt+F5"}},
      {"\x1b[[A\x1b[[E", {"F1", "F5"}},  // the Linux console
  });
}

// Here the last byte carries the modifiers: ^ is Ctrl, $ is Shift and @ is both. Lower-case arrows
// mean Shift after [ but Ctrl after O.
TEST(TtyInput, RxvtForms) {
  check({
      {"\x1b[a\x1b[b", {"Shift+Up", "Shift+Down"}},
      {"\x1bOc\x1bOd", {"Ctrl+Right", "Ctrl+Left"}},
      {"\x1b[3^\x1b[2$\x1b[5@", {"Ctrl+Del", "Shift+Ins", "Ctrl+Shift+PgUp"}},
      {"\x1b[7~\x1b[8~", {"Home", "End"}},
  });
}

// Each final letter is the key's character plus 0x40: j is 0x6a, so * is 0x2a, and M gives 0x0d,
// Enter. Digits keep keypad key numbers, 96 for 0 up to 105 for 9, so they differ from the main
// row.
TEST(TtyInput, KeypadInApplicationMode) {
  check({
      {"\x1bOj\x1bOk\x1bOm\x1bOo", {"Gray * '*'", "Gray + '+'", "Gray - '-'", "Gray / '/'"}},
      {"\x1bOM", {"Enter"}},
      {"\x1bOp\x1bOy\x1bOn", {"vk96/0 '0'", "vk105/0 '9'", "vk110/0 '.'"}},
  });
}

TEST(TtyInput, ModifyOtherKeys) {
  check({
      {"\x1b[27;5;49~\x1b[27;5;48~", {"Ctrl+1", "Ctrl+0"}},
      {"\x1b[27;5;45~\x1b[27;5;61~", {"Ctrl+-", "Ctrl+="}},
      {"\x1b[27;6;60~\x1b[27;6;62~", {"Ctrl+<", "Ctrl+>"}},
      {"\x1b[27;5;109~\x1b[27;5;105~\x1b[27;5;91~", {"Ctrl+M", "Ctrl+I", "Ctrl+["}},
      {"\x1b[27;5;13~\x1b[27;2;13~", {"Ctrl+Enter", "Shift+Enter"}},
      {"\x1b[27;3;91~\x1b[27;3;93~", {"Alt+[ '['", "Alt+] ']'"}},
      {"\x1b[27;6;65~", {"Ctrl+Shift+A"}},
      {"\x1b[27;5;127~\x1b[27;5;9~", {"Ctrl+BkSp", "Ctrl+Tab"}},
      {"\x1b[27;3;49~", {"Alt+1 '1'"}},
  });
}

// The key code comes first and the modifier second, with an event type after a colon: 2 is a
// repeat and 3 a release. Lock bits must be ignored, as in 133 = 1 + 4 + 128, plain Ctrl. The code
// is the unshifted key, so 44 (a comma) with Shift gives <. The rejected codes 55555 and 56320 lie
// in 0xD800 to 0xDFFF, and 1114112 is 0x110000.
TEST(TtyInput, KittyKeys) {
  check({
      {"\x1b[49;5u\x1b[48;5u", {"Ctrl+1", "Ctrl+0"}},
      {"\x1b[45;5u\x1b[61;5u", {"Ctrl+-", "Ctrl+="}},
      {"\x1b[44;6u\x1b[46;6u", {"Ctrl+<", "Ctrl+>"}},
      {"\x1b[109;5u\x1b[105;5u\x1b[91;5u\x1b[93;5u", {"Ctrl+M", "Ctrl+I", "Ctrl+[", "Ctrl+]"}},
      {"\x1b[13;5u\x1b[13;2u\x1b[13;3u", {"Ctrl+Enter", "Shift+Enter", "Alt+Enter"}},
      {"\x1b[27u", {"Esc"}},
      {"\x1b[97;3u\x1b[97;4u", {"Alt+A 'a'", "Alt+Shift+A 'A'"}},
      {"\x1b[91;3u\x1b[93;3u\x1b[44;4u", {"Alt+[ '['", "Alt+] ']'", "Alt+< '<'"}},
      {"\x1b[97;5u\x1b[97;6u", {"Ctrl+A", "Ctrl+Shift+A"}},
      {"\x1b[9;2u\x1b[127;5u", {"Shift+Tab", "Ctrl+BkSp"}},
      {"\x1b[57410u\x1b[57411u\x1b[57412u\x1b[57413u",
       {"Gray / '/'", "Gray * '*'", "Gray - '-'", "Gray + '+'"}},
      {"\x1b[57411;5u", {"Ctrl+Gray *"}},
      {"\x1b[57399u\x1b[57414u\x1b[57417u", {"vk96/0 '0'", "Enter", "Left"}},
      {"\x1b[97;133u", {"Ctrl+A"}},         // Num Lock on
      {"\x1b[97;5:2u", {"Ctrl+A repeat"}},
      {"\x1b[97;5:3u", {}},                 // a release
      {"\x1b[57441;2u", {}},                // Shift alone
      {"\x1b[?1u", {}},                     // the answer to a query
      {"\x1b[1;5P\x1b[3;5~", {"Ctrl+F1", "Ctrl+Del"}},
      {"\x1b[57376u", {"F13"}},
      {"\x1b[55555u\x1b[56320;5u", {}},  // surrogates are no character
      {"\x1b[1114112u", {}},            // past the last code point
  });
}

// The first number is a set of bits: the low two pick the button, 4 is Shift, 8 Alt, 16 Ctrl, 32
// motion and 64 the wheel. So 35 is 32 + 3, a move with no button. Positions count from 1 on the
// wire and from 0 in events. The older form adds 32 to each byte, so "!" (33) is column 1,
// reported as 0.
TEST(TtyInput, Mouse) {
  check({
      {"\x1b[<0;1;1M", {"press left 0,0"}},
      {"\x1b[<0;10;5m", {"release left 9,4"}},
      {"\x1b[<32;11;5M", {"move left 10,4"}},
      {"\x1b[<2;5;6M\x1b[<1;5;6M", {"press right 4,5", "press middle 4,5"}},
      {"\x1b[<64;3;3M\x1b[<65;3;3M", {"wheelup 2,2", "wheeldown 2,2"}},
      {"\x1b[<16;1;1M\x1b[<4;1;1M\x1b[<8;1;1M", {"press left 0,0 ctrl", "press left 0,0 shift",
                                                 "press left 0,0 alt"}},
      {"\x1b[<35;5;5M", {"move none 4,4"}},
      {"\x1b[<0;300;200M", {"press left 299,199"}},
      {"\x1b[<66;1;1M\x1b[<128;1;1M", {}},  // horizontal wheel, extra buttons
      {"\x1b[M !!\x1b[M#!!", {"press left 0,0", "release none 0,0"}},
  });
}

// Between the markers nothing is a key, not even an arrow sequence or the start of an end marker.
// CR and CR LF both become one newline, even when a read ends between the two bytes. An empty
// paste gives no event, and an unfinished one is delivered when the delay passes.
TEST(TtyInput, Paste) {
  check({
      {"\x1b[200~hello\x1b[201~", {"paste hello"}},
      {"\x1b[200~line1\rline2\r\nline3\x1b[201~", {"paste line1\nline2\nline3"}},
      {"\x1b[200~\x1b[A\x03\x1b[201~x", {"paste \x1b[A\x03", "X 'x'"}},
      {"\x1b[200~\x1b[20\x1b[201~", {"paste \x1b[20"}},
      {"\x1b[200~\x1b[201~a", {"A 'a'"}},
      {"a\x1b[200~b\x1b[201~c", {"A 'a'", "paste b", "C 'c'"}},
      {"\x1b[200~never ended", {"paste never ended"}},
  });
}

// Malformed or unknown sequences must be consumed to their final byte, or their digits would
// appear as typed text. A number too large to store and too many parameters must not upset what
// follows.
TEST(TtyInput, NoiseIsDropped) {
  check({
      {"\x1b[99999999999999999999~a", {"A 'a'"}},
      {"\x1b[5xb", {"B 'b'"}},
      {"\x1b[\x1b[A", {"Up"}},
      {"\x1b[1 q" "c", {"C 'c'"}},
      {"\x1b[" + std::string(200, '1'), {}},
      {"\x1b[1;2;3;4;5;6;7;8;9;10;11:2:3:4:5:6x" "d", {"D 'd'"}},
      {"\x1b[1;5", {}},  // cut short, and nothing more came
  });
}

// Terminal strings (OSC, DCS, APC, PM, SOS) are read whole and dropped, whatever ends them;
// their introducer alone is still the key with Alt.
TEST(TtyInput, TerminalStringsAreDropped) {
  // Each row ends with a key, or with no event at all, to show where the string stopped. Control
  // bytes inside a string are part of it, so the CR, DEL and 0x03 give no keys.
  check({
      {"\x1b]11;rgb:0000/0000/0000\x1b\\a", {"A 'a'"}},
      {"\x1b]0;title\x07" "b", {"B 'b'"}},
      {"\x1bP1$r0m\x1b\\c", {"C 'c'"}},
      {"\x1b_Gi=1;OK\x1b\\d", {"D 'd'"}},
      {"\x1b^private\x1b\\e", {"E 'e'"}},
      {"\x1bXsos\x1b\\f", {"F 'f'"}},
      {"\x1b]52;c;abc\x1b[A", {"Up"}},  // an ESC that is not ST ends it and counts again
      {"\x1b]2;x\x18g", {"G 'g'"}},     // CAN ends it
      {"\x1b]2;\r\x7f\x03\x1b\\", {}},
      {"\x1b]", {"Alt+] ']'"}},
      {"\x1bP", {"Alt+Shift+P 'P'"}},
      {"\x1b]8;;never ended", {}},      // nothing more came: it ends, nothing is typed
  });
}

TEST(TtyInput, AnEndlessTerminalStringEndsAtItsLimit) {
  platform::tty::Decoder d;
  platform::InputEvent ev;
  d.feed("\x1b]");
  EXPECT_FALSE(d.next(ev, false));
  // Using <= sends one chunk more than fits, so the total always passes the limit, whatever its
  // remainder modulo 4096.
  for (size_t sent = 0; sent <= platform::tty::Decoder::kStringLimit; sent += 4096) {
    d.feed(std::string(4096, 'x'));
    // No event is expected while the string lasts. In the chunk that crosses the limit, the bytes
    // left over are ordinary x keys, so those are allowed.
    EXPECT_FALSE(d.next(ev, false) && describe(ev) != "X 'x'") << describe(ev);
    EXPECT_LE(d.held(), 4096u) << "a string is dropped as it comes, not kept";
  }
  EXPECT_FALSE(d.in_string());
  d.feed("y");
  // Skips the x keys left from the last chunk and stops with the first different event in ev.
  while (d.next(ev, false) && describe(ev) == "X 'x'") {}
  EXPECT_EQ(describe(ev), "Y 'y'") << "past the limit, input is input again";
}

// The cuts in check make only two pieces; here every byte is a read of its own, across several
// kinds of sequence in one stream.
TEST(TtyInput, ByteByByte) {
  const std::string bytes = "a\x1b[1;5A\x1b[<0;3;4M\x1b[200~p\x1b[201~\x1b[57411u\xe4\xb8\xad";
  std::vector<std::string> pieces;
  for (char c : bytes) pieces.emplace_back(1, c);
  EXPECT_EQ(decode(pieces), (std::vector<std::string>{"A 'a'", "Ctrl+Up", "press left 2,3",
                                                      "paste p", "Gray * '*'",
                                                      "vk0/0 '\xe4\xb8\xad'"}));
}

TEST(TtyInput, EscWaitsForTheDelay) {
  platform::tty::Decoder d;
  platform::InputEvent ev;
  d.feed("\x1b");
  // A lone ESC is ambiguous, so it yields nothing yet, and waiting() tells the caller that a delay
  // is needed.
  EXPECT_FALSE(d.next(ev, false));
  EXPECT_TRUE(d.waiting());
  d.feed("[B");  // the rest came in time
  ASSERT_TRUE(d.next(ev, false));
  EXPECT_EQ(describe(ev), "Down");
  d.feed("\x1b");
  // Passing true says the delay is over, which turns the held ESC into a key and clears the
  // waiting state.
  ASSERT_TRUE(d.next(ev, true));  // it did not
  EXPECT_EQ(describe(ev), "Esc");
  EXPECT_FALSE(d.waiting());
}

TEST(TtyInput, LongPasteIsCutAtACharacter) {
  // With a limit of 8 bytes, seven letters fit, and the eighth byte would be the first of a
  // three-byte character, so that character is left out whole.
  platform::tty::Decoder d(8);
  platform::InputEvent ev;
  d.feed("\x1b[200~abcdefg\xe4\xb8\xad");  // the limit falls inside the last character
  EXPECT_FALSE(d.next(ev, false));
  // The excess is discarded, but the end marker must still be found in it; otherwise z would be
  // taken as pasted text.
  d.feed(std::string(1000, 'x') + "\x1b[201~z");
  ASSERT_TRUE(d.next(ev, false));
  EXPECT_EQ(describe(ev), "paste abcdefg");
  ASSERT_TRUE(d.next(ev, false));
  EXPECT_EQ(describe(ev), "Z 'z'");
}

// The legacy table against itself: each sequence gives its key, and none is the beginning of
// another that means something else.
TEST(TtyInput, LegacyTableIsConsistent) {
  const auto all = platform::tty::legacy_sequences();
  // Guards the loops below, which would pass without checking anything if the table came back
  // empty.
  ASSERT_GT(all.size(), 100u);
  for (const auto& [bytes, key] : all) {
    platform::InputEvent ev;
    ev.key = key;
    EXPECT_EQ(decode({bytes}), std::vector<std::string>{describe(ev)}) << printable_bytes(bytes);
  }
  for (const auto& [a, ka] : all)
    for (const auto& [b, kb] : all) {
      // The addresses identify the entry itself, so two separate entries with equal bytes are
      // still compared.
      if (&a == &b || !b.starts_with(a)) continue;
      platform::InputEvent ea, eb;
      ea.key = ka, eb.key = kb;
      // Equal bytes are accepted if both entries describe the same key. A strictly shorter
      // beginning always fails, since the decoder could not tell at its end whether more was to
      // come.
      EXPECT_TRUE(a == b && describe(ea) == describe(eb))
          << printable_bytes(a) << " begins " << printable_bytes(b);
    }
}

}  // namespace
