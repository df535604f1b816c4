#!/usr/bin/env bash
# kel --headless: opens a file, shows it with tabs expanded, types what the script says, prints
# the screen; a message box left without an answer ends the run with status 3.
set -u
build=$(cd "${1:?usage: kel_headless.sh BUILD_DIR}" && pwd)
kel="$build/kel/kel"
[ -x "$kel" ] || { echo "FAIL: $kel not built"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export KEL_HOME="$work/home"
cd "$work"
printf 'int main(void)\n{\n\tputs("tab\\there");\n\treturn 0;\n}\n' > hello.c

fail() {
  echo "FAIL: $1"
  shift
  for f in "$@"; do echo "--- $f ---"; cat "$f"; done
  exit 1
}

# The screen without its last row: the status line, which is not this test's subject.
"$kel" --headless --size 60x8 --keys 'X' hello.c > out.txt 2> err.txt || fail "status $?" err.txt
head -n 7 out.txt > shown.txt
cat > want.txt <<'SCREEN'
[■] File  Edit  Goto  Search  Macro  Options  Window     [↕]
Xint main(void)                                            ▲
{                                                          █
        puts("tab\there");                                 ░
        return 0;                                          ░
}                                                          ░
                                                           ▼
SCREEN
cmp -s shown.txt want.txt || fail "the screen differs" want.txt shown.txt
[ "$(wc -l < out.txt)" -eq 8 ] || fail "not one screen of 8 rows" out.txt
[ -s err.txt ] && fail "something on stderr" err.txt
[ -e hello.c ] && grep -q '^int main' hello.c || fail "the file was changed"

# <screen> prints the screen as it is at that point of the script, and the end prints it again.
"$kel" --headless --size 60x8 --keys 'X<screen>Y' hello.c > out.txt 2> err.txt || fail "status $?" err.txt
[ "$(wc -l < out.txt)" -eq 16 ] || fail "not two screens" out.txt
sed -n 2p out.txt | grep -q '^Xint main' || fail "the first screen is not the one after X" out.txt
sed -n 10p out.txt | grep -q '^XYint main' || fail "the last screen is not the one after XY" out.txt

# A message box nobody answers: status 3, and the waiting box named.
"$kel" --headless missing.c > out.txt 2> err.txt
status=$?
[ "$status" -eq 3 ] || fail "status $status for a box left waiting" err.txt
grep -q 'missing.c does not exist. Create it?' err.txt || fail "the waiting box is not named" err.txt
# Answered, the run goes on to its end.
"$kel" --headless --keys '<answer OK>' missing.c > out.txt 2> err.txt || fail "status $? with the answer" err.txt
grep -q 'Untitled-1' out.txt || grep -q '^\[■\]' out.txt || fail "no screen" out.txt

# Scripts from a file, and options it does not know.
printf 'Y' > keys.txt
"$kel" --headless --size 60x8 --keys-file keys.txt hello.c > out.txt 2> err.txt || fail "status $?" err.txt
sed -n 2p out.txt | grep -q '^Yint main' || fail "the key file was not played" out.txt
"$kel" --headless --bogus > out.txt 2> err.txt
[ $? -eq 2 ] || fail "an unknown option is not refused" err.txt
[ ! -e "$KEL_HOME/kel.sock" ] || fail "a headless run left a socket"

# An option no one knows is shown with its control bytes as pictures; once a file has that name
# (as a shell's wildcard hands it over) it is opened, with a warning shown the same way.
bad=$(printf -- '-\033]52;c;aGk=\007\033]2;x\007')
"$kel" --headless "$bad" > out.txt 2> err.txt
[ $? -eq 2 ] || fail "an unknown option is not refused" err.txt
! grep -q $'\033' err.txt || fail "a control byte reached the terminal" err.txt
grep -q 'unknown option -␛]52;c;aGk=␇' err.txt || fail "the option is not shown" err.txt
printf 'named like an option\n' > "$bad"
"$kel" --headless --size 40x6 "$bad" > out.txt 2> err.txt || fail "status $? for a file named like an option" err.txt
grep -q 'named like an option' out.txt || fail "the file was not opened" out.txt
! grep -q $'\033' err.txt || fail "a control byte reached the terminal" err.txt
grep -q 'as a file name; put -- before' err.txt || fail "no warning" err.txt
rm -f -- "$bad"

# A home others may write is refused.
chmod 0777 "$KEL_HOME"
"$kel" --headless > out.txt 2> err.txt
[ $? -eq 1 ] || fail "a home others may write was used" err.txt
grep -q 'can be written by others' err.txt || fail "the reason is not given" err.txt
chmod 0700 "$KEL_HOME"
echo "ok"
