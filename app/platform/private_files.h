#pragma once

#include <QString>

// Files and folders of the app that hold account data (e-mail addresses, protected
// passwords and tokens, settings, the crash log): readable by this user only.

// Creates `path` and any missing parent; every folder created gets mode 0700. An existing
// folder keeps its mode unless `tighten` is set (for folders that are the app's own).
bool makePrivateDirectory(const QString &path, bool tighten = false);

// Creates `path` empty with mode 0600 when it is missing; takes group and other access away
// from an existing one. False when it can be neither created nor changed.
bool makePrivateFile(const QString &path);
