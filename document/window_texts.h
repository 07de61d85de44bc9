// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The texts every front end shows around the document: the window's title with the file's name
// and the mark of changes not saved, and the questions asked before the document is replaced
// (New, a document with changes, another band). The window and the web page both ask these.

#include <string>

#include "document/image_document.h"
#include "image/display_locale.h"
#include "platform/prompts.h"

namespace velquor {

// "club.tw* - Velquor ..." : the file's name (without its folders) leads, with "*" while there
// are changes not saved; a document without a file says Untitled once it holds changes, and
// nothing before the band's title while it holds none.
std::string DocumentWindowTitle(const ImageDocument& doc, const DisplayLocale& locale);

// New: all data will be cleared; OK or Cancel, Cancel first.
Message NewFileQuestion(Language language);
// A document with changes not saved is about to be replaced or closed: save it (Yes), drop the
// changes (No) or stay (Cancel).
Message SaveChangesQuestion(Language language);
// Another band erases the channels; OK or Cancel, Cancel first.
Message ChangeBandQuestion(Language language);
// Import CSV: the file is the whole table (Yes) or a few channels to change (No).
Message CsvImportQuestion(Language language);

}  // namespace velquor
