// Where the program's data and its bank are. A folder that holds data/ (the console's program
// folder, a build tree, the repository) is used as it is: data and bank in the working folder.
// An installed copy started from anywhere else reads its data from the share folder beside its
// executable and keeps one bank per user in the user's data folder.
#pragma once

// Finds the data and makes its folder the working folder (the fonts and images are read
// relative to it). A copy whose executable has "../share/zuvik/data" beside it is an installed
// copy and uses that, from whatever folder it was started; any other reads data/ in the working
// folder. `argv0` names the executable when /proc/self/exe does not. False, after a message on
// standard error naming the places it looked, when no data folder is found.
bool finddata(const char* argv0);

// Puts the bank of an installed copy in the user's bank folder (bankfolder), creating it; any
// other copy keeps it in the working folder. False, with the reason in `why` (n bytes), when
// the folder cannot be named or made: the bank is then never put anywhere else.
bool placebank(char* why, int n);

// 1 when finddata found the share folder beside the executable: an installed copy, which the
// console and the build tree never are.
extern int installedcopy;
// Back to the start: run from a folder that holds the data.
void wherereset();

// The share folder of a copy installed with its executable at `exe`: "<exe's folder>/../share/zuvik".
// False when `exe` has no folder or the path does not fit `n` bytes.
bool sharefolder(const char* exe, char* out, int n);

// The user's bank folder: "$XDG_DATA_HOME/zuvik" when XDG_DATA_HOME is an absolute path, else
// "<home>/.local/share/zuvik" with `home` ($HOME, or the user's home from the password file).
// False when there is no home either or the path does not fit `n` bytes.
bool bankfolder(const char* xdgdatahome, const char* home, char* out, int n);

// Creates the folder `path` and its missing parents (new ones readable only by the user).
// True when `path` is a folder afterwards.
bool makefolder(const char* path);
