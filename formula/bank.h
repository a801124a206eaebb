// The formula bank (up to 255 formulas with colour and plot flag) and the save file "zuvik.dat".
#pragma once

constexpr int BANK_MAX = 255;

extern unsigned char megaanzahl;              // formulas in the bank, 0..255
extern unsigned short allformel[255 * 1024];  // slot j of formula i at i*1024 + j
extern double allzahlen[255 * 1024];
extern unsigned char allstellen[255 * 1024];
extern unsigned short allfanzahl[255];  // token count of each formula, 0..1024
extern unsigned char farben[255];       // colour index of each formula, 0..14
extern unsigned char selected[255];     // 1: plotted by the multi-formula plotter
extern unsigned char selformel;         // formula highlighted on the formula list

// Settings kept in the save file beside the bank.
extern int sprache;     // 0 German, any other value English
extern double prozent;  // the plotters' pan step as a fraction of the view, initial 0.25
extern int drawmode;    // the plotters' mode: 0 Move, 1 Show
// Back to a first start: an empty bank and the settings' defaults (German, pan step 0.25,
// Move); saving not locked, nothing unread, damaged or to tell. The save file's folder stays.
void bankreset();

// Appends the working formula (colour (n + 9) mod 15, plotted, highlighted); a full bank stores nothing.
void neuformel();
// Copies formula i into the working formula (i < megaanzahl; the cursor is left alone).
void getformel(unsigned char i);
// Copies the working formula into formula i; its colour and plot flag stay.
void setformel(unsigned char i);
// Deletes formula i and moves the later ones up with their colours and flags; i >= megaanzahl does nothing.
void delformel(unsigned char i);
// Writes the bank and the settings to "zuvik.dat". The new contents go to a temporary file
// created afresh beside it (beside the file a symlinked "zuvik.dat" points at), which replaces
// the old file in one rename only when it is completely written, so a failed save never loses
// it. A failure is reported on standard error at once and noted for the screen (takesavenotes).
// Before the first save over a file that failed the bank check at start-up, that file is kept
// as "zuvik.dat.damaged". Writes nothing while savelocked is set.
void saveformel();
// Puts the save file "zuvik.dat" (and the temporary file of a save) into `folder`; "" is the
// working directory, where it starts. A path that would not fit PATH_MAX bytes (the temporary
// file's name included) is refused and the old folder kept. True when the folder was taken.
bool setsavefolder(const char* folder);
// The save file's path as opened and written: "zuvik.dat" or "<folder>/zuvik.dat".
const char* savefilepath();
// The file a save replaces: the save file, or the file its chain of symlinks leads to (which
// need not exist yet). False, with errno set, when a link cannot be read or the chain loops.
bool banktarget(char* out, int size);
// True when the file at `path` is a whole save file: every field present and nothing after the
// last one, token counts within a formula, known token codes, colours 0..14, plot flags 0..1
// and a pan step in 0..100. A bank brought in from outside is taken only when it passes.
bool checksavefile(const char* path);
// Reads the bank and the settings from "zuvik.dat"; a missing file changes nothing, and a
// short file keeps the values of every field it does not reach. Only a regular file is read,
// opened without blocking; one that is there but cannot be read (no permission, a folder, a
// FIFO, a device, an I/O error) sets bankunreadable and savelocked.
void openformel();

// 1: saveformel writes nothing. Set when the save file could not be read (writing over it
// would lose what it holds) and when another running copy of the program owns the bank.
extern int savelocked;
// Why openformel could not read the save file, or null when it read it or there was none.
const char* bankunreadable();

// What saves have to tell the person beyond standard error, as bits.
enum SaveNote : int { SAVE_FAILED = 1, SAVE_KEPT_DAMAGED = 2 };
// The notes of the saves since the last call (0 when there is nothing to tell); clears them.
int takesavenotes();
// The file of the last failed save that failed (the temporary file, the bank, or its
// damaged copy) and the system's reason.
const char* savefailedfile();
const char* savefailedreason();
// Where the damaged file was kept ("" before it was).
const char* damagedcopy();
