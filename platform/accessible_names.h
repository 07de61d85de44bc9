// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Drop-down lists that a screen reader calls by their caption. On Linux the toolkit names a list
// by the item it shows ("60S") and leaves the caption to a relation that not every reader
// follows; a list marked here is called by its accessible name ("Time-out Timer") everywhere,
// while its value stays the item shown.

class QComboBox;

namespace velquor {

// Marks a list that is not editable; its accessible name (set later, in the language in force)
// becomes the name assistive tools read. The first call installs the toolkit hook once.
void NameListByCaption(QComboBox* list);

}  // namespace velquor
