#pragma once

#include <QString>
#include <optional>

class QWidget;

// Windows' own save dialog, driven by the program rather than by QFileDialog: Windows' dialog
// (and Wine's) adds the chosen type's suffix even to a name that ends in our other type's
// (x.png.bmp), and QFileDialog hands back only that result. Here the program takes the name as
// typed when Save is pressed, completes it with Commands::CompletedSaveName and, before the name
// replaces a file, asks in the dialog's words over the dialog, which stays open after a No.
// It offers the types "*.bmp" (`type` 0) and "*.png" (1), starting with `type` and leaving the
// one chosen in it; it opens in `folder` offering `name`. The file to write, empty when the user
// chose nothing; nothing when the system's dialog cannot be made.
std::optional<QString> AskWindowsSaveName(QWidget* owner, const QString& title,
                                          const QString& folder, const QString& name, int& type);
