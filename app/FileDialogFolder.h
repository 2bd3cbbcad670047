#pragma once
// Where the editor's file dialogs start: the folder the user last chose a
// file in (kept in the settings), else the user's documents folder
// (XDG_DOCUMENTS_DIR), never the folder the program happened to be started
// from.
#include <QString>

class QFileDialog;

namespace FileDialogFolder {

QString start();
// Remembers the folder of a chosen file (or a chosen folder itself).
void remember(const QString& chosen);
// Starts the dialog in start() and remembers what the user chooses in it.
void follow(QFileDialog& dialog);

}  // namespace FileDialogFolder
