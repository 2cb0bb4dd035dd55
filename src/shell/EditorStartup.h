#pragma once
// Start-up routines that fill the program globals of tsEditorConst from mallow.ini and write the
// start-up keys back when the main window closes. The keys themselves are declared in
// SettingsKeys.h.

#include <QString>

// Program folder, help page, ini file name; creates AppSettings and loads it, then the recent
// files and the start-up settings. A failure in the last two is swallowed so that start-up goes
// on with what was loaded.
void InitEditorStartup();

// Reads the working folders, start-up flags and file-type masks into the globals.
void LoadStartupSettings();

// Writes the working folders and start-up flags back. Never throws.
void SaveStartupSettings();

// Reads the five file-type mask lists (an empty value gives the default) and builds the five
// filter labels from them.
void LoadFileTypeMasks();
