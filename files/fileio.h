// Reading a text file into the program and writing the text area out to a file, as the file
// dialog's Open/Save button asks. The functions take the host, so they run without the dialog.
#pragma once

#include "filehost.h"
#include "text/text.h"

namespace sorvane {

// The complete name of the file `name` typed while the dialog shows `directory`: a name that
// begins with "/" is complete as typed; any other name is put into the directory.
Text FullFileNameFor(const Text& directory, const Text& name);

// The Open/Save button: builds `FullFileName`, sets `LastDirectory` to `directory` and saves or
// opens by `SaveMode`. True when the dialog is to close.
bool OpenOrSaveFile(FileDialogHost& host, const Text& directory, const Text& name);

// Writes the text area's text to `fileName` as UTF-8 with LF line breaks, or CR LF when the file
// it replaces breaks its first line so, asking before an existing file is replaced. The old file
// stays as it was unless the new text has been written completely: the text goes to a new file that
// takes the old one's place, or, where the directory takes no new file but the file itself is
// writable, over the old content, which is put back on failure. True when the dialog is to close.
bool SaveTextFile(FileDialogHost& host, const Text& fileName);

// Reads `fileName`, turns its line breaks into CR LF and converts it in the current mode. True
// when the dialog is to close.
bool LoadTextFile(FileDialogHost& host, const Text& fileName);

}  // namespace sorvane
