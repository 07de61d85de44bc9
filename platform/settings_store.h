// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The two values the programmer keeps between runs, "Model" and "language", in the user's own
// settings file (~/.config/Velquor/Velquor.conf). Names compare without regard to case, so the
// "language" written at exit is the "Language" read at start-up.

#include <QSettings>
#include <QString>

namespace velquor {

class SettingsStore {
public:
    // The program's settings file; the port names of the radio link live there too.
    static QSettings Open();

    // The value as text; a number stored by another tool reads as its decimal text. "" when absent.
    static QString ReadValue(const QString& name);
    // True when stored.
    static bool WriteValue(const QString& name, const QString& text);
};

}  // namespace velquor
