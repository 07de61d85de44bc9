// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The printer dialog behind a question of our own, as the other dialogs are (platform/prompts.h):
// the window asks it, a test answers it with a printer of its choosing.

#include <QString>

class QPrinter;
class QWidget;

namespace velquor {

class PrinterPrompt {
public:
    virtual ~PrinterPrompt() = default;
    // Lets the user set up printer; false when they cancelled.
    virtual bool choosePrinter(QPrinter& printer, QWidget* parent) = 0;
};

// The toolkit's print dialog. Where it offers printing into a file, it proposes pdfFile.
class PrintDialogPrompt : public PrinterPrompt {
public:
    bool choosePrinter(QPrinter& printer, QWidget* parent) override;

    QString pdfFile;
};

}  // namespace velquor
