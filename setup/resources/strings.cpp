// The setup program's string table.
#include "setup/resources/setupres.h"

namespace {

// Each row ties one id to its text. The rows are constant data that nothing changes at run time:
// REGISTER_SETUP_STRINGS hands them to the resource layer, and the other setup files name a text
// only by its id, through load_string or MsgBox.
struct STRINGENTRY {
  UINT id;
  // Points at a string literal, which lives as long as the program, so the pointer stays good
  // however long it is kept.
  const char* text;
};

// MsgBox uses the loaded text as a printf format, so the conversions must match the arguments of
// every call in number, order and type. IDS_NOSPACE, for one, is given a directory, the free KB
// and the needed KB, the last two as unsigned long for %lu. A plain percent sign in such a text
// has to be written %%. The IDS_INF_ texts are clauses that REPORT_INF puts into the last %s of
// IDS_BADINF or IDS_BADINFLINE, so they have no capital or full stop of their own. The sizes 10240
// and 111 are plain words here and must be kept in step with NINFSIZE and NINFLINE by hand.
const STRINGENTRY STRINGS[] = {
    {IDS_NOMEMORY, "Insufficient memory to run Setup.\nClose some applications and try again."},
    {IDS_NOINF, "The %s file cannot be found.\nPlease verify the distribution diskette."},
    // There are no drive letters: the free space is that of the file system the directory
    // would be made on.
    {IDS_NOSPACE,
     "The file system of %s contains %luK of free disk space.\nSetup requires a minimum of %luK.\n"
     "Please select another directory."},
    {IDS_NODIR, "The %s directory cannot be created.\nEnter another directory or try another drive."},
    {IDS_CANCELASK, "Setup has not completed installation of the demo.\nAre you sure you want to cancel?"},
    {IDS_NOTINSTALLED,
     "The demo has not been successfully installed.\nYou must run Setup again before using the demo."},
    {IDS_INSTALLED, "Setup has installed the demo successfully and\nadded the application to the Program Manager."},
    {IDS_INSTALLEDNOPM,
     "Setup has installed the demo successfully but\ncould not add the application to the Program Manager."},
    {IDS_COPYNOMEM, "Insufficient memory to copy file.\nClose another application or cancel Setup."},
    {IDS_COPYNOSRC, "Cannot open source file.\nTry again or cancel Setup."},
    {IDS_COPYNODST, "Cannot create destination file.\nTry again or cancel Setup."},
    {IDS_BADINFLINE, "The %s file cannot be used:\nline %d: %s.\nPlease verify the distribution diskette."},
    {IDS_BADINF, "The %s file cannot be used:\n%s.\nPlease verify the distribution diskette."},
    {IDS_BADDSTCHARS,
     "The directory name %s contains one of the characters , ( ) [ ] \" or a control character, "
     "which the Program Manager cannot take.\nEnter another directory."},
    {IDS_PMBADVALUE,
     "The Program Manager cannot be given\n%s\nbecause it contains one of the characters , ( ) [ ] \" "
     "or a control character."},
    {IDS_COPYWRITE, "Cannot write destination file %s:\n%s.\nTry again or cancel Setup."},
    {IDS_COPYREAD, "Cannot read source file %s:\n%s.\nTry again or cancel Setup."},
    {IDS_NOSPACEINFO, "The free disk space for %s cannot be found:\n%s.\nEnter another directory."},
    {IDS_NOLOCK, "Setup cannot make sure that it runs only once:\n%s."},
    {IDS_INF_TOOBIG, "the file is larger than 10240 bytes"},
    {IDS_INF_LONGLINE, "the line is longer than 111 characters"},
    {IDS_INF_NOEQUALS, "the line has no \"=\""},
    {IDS_INF_NOGROUPCOMMA, "DefPMGroup needs a comma between the group file and the group name"},
    {IDS_INF_FILEFIELDS, "a [Files] line needs five fields separated by commas"},
    {IDS_INF_PMFIELDS, "a [PM Info] line needs two or four fields separated by commas"},
    {IDS_INF_LONGVALUE, "a value is longer than its field"},
    {IDS_INF_NUMBER, "a number must be digits from 0 to 65535"},
    {IDS_INF_TOOMANY, "the section has more entries than Setup can hold"},
    {IDS_INF_ABSOLUTE, "a directory name must lie below the destination, not begin with /"},
    {IDS_INF_DOTDOT, "a directory name must not contain \"..\""},
    {IDS_INF_BADFILENAME, "a file name must be a name of its own, without a directory"},
    {IDS_INF_BADDIRNAME, "a directory name must not be empty or hold an empty part or a backslash"},
    {IDS_INF_UNKNOWNDIR, "the file names a directory number that [Dirs] does not list"},
    {IDS_INF_UNKNOWNDISK, "the file names a disk number that [Disks] does not list"},
    {IDS_INF_UNLISTEDFILE, "the item names a program or icon file that [Files] does not list"},
    {IDS_INF_COMMANDCHARS, "a value holds one of the characters , ( ) [ ] \" of a Program Manager command"},
    {IDS_INF_CONTROL, "the line holds a control character"},
    {IDS_INF_UNREADABLE, "the file cannot be read"},
    {IDS_CREATINGDIR, "Creating directory..."},
    {IDS_COPYING, "Copying %s"},
};

}  // namespace

// Must have run before the first message is shown, since MsgBox finds its text by id, even for a
// failure early in WINMAIN.
void REGISTER_SETUP_STRINGS() {
  // The loop takes its length from the array, so a new row needs no count changed.
  for (const STRINGENTRY& s : STRINGS) RegisterStringResource(s.id, s.text);
}
