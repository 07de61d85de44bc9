// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A status bar panel whose text may be longer than the panel, such as the path of a read's
// backup: it shows the text cut in the middle, so both the words in front and the file's name at
// the end stay readable, and its tool tip holds the whole text.

#include <QLabel>
#include <QString>

namespace velquor {

class StatusPanel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

    // The whole text; the panel shows as much of it as fits.
    void setWholeText(const QString& text);
    QString wholeText() const { return whole_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void elide();

    QString whole_;
};

}  // namespace velquor
