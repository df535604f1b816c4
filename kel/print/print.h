// Printing: the Print command with its page loop and cancel window, Page Setup with the
// header and footer texts, the printer record with the Printer Setup dialog, and the printer
// font dialog.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "kel/kel.h"
#include "kel/resources/dialog_print.h"

// ---------------------------------------------------------------------------------------------
// The printer record (HMEMPS1): one printer of the system's list with its driver's data. It
// lives in a global memory block whose fields have any length.
struct PRINTERRECORD {
  std::string port;    // "FILE:", "CUPS:"
  std::string driver;  // "PDF.DRV" when chosen in the dialog; "PDF" from the default printer
  std::string device;  // as in the system's list
  uint16_t kind = 0;   // 0 no driver data; 1 from ExtDeviceMode; 2 the port's environment
  std::vector<unsigned char> data;  // the driver's data (a DEVMODE and what follows it)
};
// A new block holding the record, or 0 when memory is short.
HGLOBAL STORE_PRINTER(const PRINTERRECORD& record);
// The record of a block; 0 when the block is not one.
int LOAD_PRINTER(HGLOBAL block, PRINTERRECORD& record);

// Splits "device=driver,port" or "device,driver,port": the device up to the first '=' or ',',
// the driver up to the next ',', the port the rest; with extension, ".DRV" goes after a driver
// name without a '.'.
void PARSEPRINTINFO(const std::string& text, int extension, std::string& driver, std::string& device,
                    std::string& port);
// The record of the system's default printer ([windows] device=), or 0 when there is none.
HGLOBAL SETUPDEFPRINTER();
// A printer device context for the record, or 0.
HDC CREATEPRINTERDC(HGLOBAL record);
// Asks the driver of entry ("device=driver,port") for its settings, showing its setup dialog
// when owner is given, and replaces *record when the driver answers OK. 0 done (also when the
// dialog was cancelled: *record is untouched), 1 the driver cannot be loaded, 2 it has no setup
// entry, 3 out of memory, 4 the driver's setup failed (*record untouched).
int SETUPNEWPRINTER(HGLOBAL* record, HWND owner, const std::string& entry);
// Dialog 7: a new record (the caller frees the old), or 0 when cancelled.
HGLOBAL PRINTERSETUP(HWND owner, int mode, HGLOBAL current);
BOOL PRINTERSETUPPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// "Printer Set&up..." (104): the dialog on HMEMPS1, whose choice replaces it. Print is greyed
// only while there is no record (the frame's menu greying).
void PRINTER_SETUP();

// ---------------------------------------------------------------------------------------------
// Headers, footers and the units of Page Setup.
extern int32_t I_DIVAMOUNT;  // twips per unit shown: 1440 inches, 567 centimetres
constexpr size_t NHEADER = 255;  // bytes of an expanded header or footer at most

// Twips as "whole.hundredths" in the unit I_DIVAMOUNT, rounded to the nearest hundredth.
std::string TWIPSTOASCII(int32_t twips);
// "whole[.hundredths]" in the unit I_DIVAMOUNT as twips; an empty text gives 0.
int32_t ASCIITOTWIPS(const char* text);
// The header or footer text with its escapes expanded: %d the date and time, %f the file name,
// %p the page; any other escape and a lone '%' at the end are dropped. At most NHEADER bytes,
// cut at a character's start.
std::string HEADER_TEXT(const std::string& text, const std::string& fname, int page,
                        const std::string& stamp);
// Expands text for CURBP and page and prints it centred at height y of the page being printed.
void PRINTHEADER(HDC dc, int y, int page, const std::string& text);

// ---------------------------------------------------------------------------------------------
// The print job: the page being filled and its geometry, in printer pixels.
extern HDC HPR;
extern HFONT HPRINTFONT;
struct PRINTJOB {
  int32_t DY = 1;  // line pitch: character height and external leading
  int32_t PAGEWIDTH = 0, PAGELENGTH = 0;  // the printable area
  int32_t LEFTMARGIN = 0, RIGHTMARGIN = 0, TOPMARGIN = 0, BOTTOMMARGIN = 0;
  int32_t HEADER_Y = 0, FOOTER_Y = 0;
  int32_t CURRENTPAGE = 1;
  int32_t YEXTSOFAR = 0;  // height the text lines of the page have taken
  int32_t IOSTATUS = 0;   // the last page end's result; negative: the printer failed
};
extern PRINTJOB JOB;
extern uint16_t FABORT;  // the user cancelled (printing, Find Files Containing)
extern HWND HABORTDLGWND;

// The page geometry of HPR with its font selected, and the settings' margins.
void MEASURE_PAGE();
// Prints the lines from first to last (null: to the buffer's end; first null: none), page by
// page from page 1 with its header; then, unless cancelled or failed, the last footer and page
// end. Gives 1 when every page was ended.
int PRINT_LINES(LINE* first, LINE* last, int tabsize);
void PRINT_LINE(const LINE* line, int tabsize);
void NEW_PAGE();

// Print (106, "print"): the current buffer, or the lines of the marked block.
void PRINT();
// The abort procedure the driver calls while it prints: the cancel window's input handled.
BOOL ABORTPROCEDURE(HDC dc, int code);
BOOL ABORTDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Page Setup (105): dialog 13.
void PAGE_SETUP();
BOOL PAGESETUPDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// ---------------------------------------------------------------------------------------------
// The printer font: the printer's faces and, for one face, its sizes in points.
constexpr int NFONTLIST = 96, NSIZELIST = 64;
extern std::vector<std::string> FONTLIST;
extern std::vector<int16_t> SIZELIST;
extern int32_t YLOGICALINCH;
void GETFONTS();
void GETSIZES(int index);
int CHECKFORFONT(const std::string& name);
// The font height in printer pixels for a point size; 0 for 0 points or without a printer.
int32_t GET_LFHEIGHT(int points);
BOOL SELECTFONT(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

