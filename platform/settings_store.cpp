// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/settings_store.h"

#include <QSettings>

namespace velquor {

// Keeps single text values in the user's INI file; each read or write opens its own QSettings and
// looks the key up without regard to case.
QSettings SettingsStore::Open() {
    return QSettings(QSettings::IniFormat, QSettings::UserScope, "Velquor", "Velquor");
}

namespace {

QString StoredKey(QSettings& settings, const QString& name) {
    for (const QString& key : settings.childKeys())
        if (key.compare(name, Qt::CaseInsensitive) == 0) return key;
    return {};
}
}  // namespace

QString SettingsStore::ReadValue(const QString& name) {
    QSettings settings = Open();
    const QString key = StoredKey(settings, name);
    if (key.isEmpty()) return {};
    return settings.value(key).toString();
}

bool SettingsStore::WriteValue(const QString& name, const QString& text) {
    QSettings settings = Open();
    const QString existing = StoredKey(settings, name);
    // Storing "language" over an existing "Language" removes the old spelling first, so the two
    // never stand side by side.
    if (!existing.isEmpty() && existing != name) settings.remove(existing);
    settings.setValue(name, text);
    // Writes the file now, so the status below covers the write too.
    settings.sync();
    return settings.status() == QSettings::NoError;
}

}  // namespace velquor
