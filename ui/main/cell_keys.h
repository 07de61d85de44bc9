// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The keys the channel grid and its editors both act on.

#include <QKeyEvent>

namespace velquor {

inline bool IsEnterKey(const QKeyEvent* key) {
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

inline bool IsTabKey(const QKeyEvent* key) {
    return key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
}

}  // namespace velquor
