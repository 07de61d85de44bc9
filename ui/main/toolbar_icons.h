// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The toolbar's pictures, drawn by the program itself so they stay sharp and need no files.

#include <QIcon>
#include <QString>

namespace velquor {

// key is the button's key: "New", "Open", "Save", "Read", "Write", "Tunning" or "Help".
QIcon ToolbarIcon(const QString& key);

// The program's own icon: a handheld radio.
QIcon ProgramIcon();

}  // namespace velquor
