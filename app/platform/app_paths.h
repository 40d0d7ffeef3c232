#pragma once

#include <QString>

// Where the app keeps its files.

// The user's documents directory, which holds the local user store: the data-directory
// setting when one is given (AppSettings::dataDir), else the platform's documents
// folder. Empty when the platform knows none.
QString documentsDirectory();

// The app's own data location (crash log, settings, the key that protects stored
// secrets). Empty when the platform knows none.
QString appDataLocation();

// Names the process as the app, so that every program of the app (the window, the
// command-line tool) finds the same data location and key-value settings.
void useAppDataNames();
