// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The keys of a menu command. A desktop's standard key for a command can be empty (Save As and
// Quit on some), so every command has a sequence of its own, which is the one its menu shows; the
// desktop's further keys for the same command work as well.

#include <QKeySequence>
#include <QList>

namespace velquor {

inline QList<QKeySequence> CommandKeys(const QKeySequence& own,
                                       QKeySequence::StandardKey standard) {
    QList<QKeySequence> keys{own};
    for (const QKeySequence& more : QKeySequence::keyBindings(standard))
        if (!keys.contains(more)) keys.append(more);
    return keys;
}

}  // namespace velquor
