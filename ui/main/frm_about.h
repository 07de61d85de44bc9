// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The About window: product, version and rights notice in the current language.

#include <QDialog>

#include "image/display_locale.h"

namespace velquor {

class frmAbout : public QDialog {
    Q_OBJECT
public:
    explicit frmAbout(Language language, QWidget* parent = nullptr);
};

}  // namespace velquor
