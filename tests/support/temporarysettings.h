#pragma once

#include <QDir>
#include <QSettings>
#include <QString>
#include <QTemporaryDir>

// Keeps the per-user settings store (native and INI format) in a fresh temporary directory
// for as long as it exists, so a test never reads or writes the user's own settings. Create
// it before the settings manager and let it go after.
class TemporarySettings
{
public:
    TemporarySettings()
    {
        for (QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
            QSettings::setPath(format, QSettings::UserScope, m_dir.path());
    }
    bool isValid() const { return m_dir.isValid(); }
    QString path() const { return m_dir.path(); }
    QString filePath(const QString& name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
};
