#pragma once

#include <QString>
#include <QStringList>
#include <memory>

class QSettings;

// The per-user settings store: QSettings for organisation and application "Calidora" (or an
// INI-format file for tests). Group and key names are compared without regard to case, so
// "Startup" and "StartUp" name the same section; a write goes to the spelling already stored.
class UserStore
{
public:
    // file empty: the native store; else an INI-format file.
    explicit UserStore(const QString &file = QString());
    ~UserStore();

    // path: groups and the key joined by "/" (e.g. "Startup/LastView").
    bool contains(const QString &path) const;
    QString value(const QString &path, const QString &defaultValue) const;
    bool setValue(const QString &path, const QString &value);

    // Joins a section and a key into a path (slashes in either are kept as separators).
    static QString join(const QString &section, const QString &key);

private:
    // The stored spelling of path, matching each part without regard to case; parts that do
    // not exist keep the given spelling. *found tells whether the whole path exists.
    QString resolve(const QString &path, bool *found) const;

    std::unique_ptr<QSettings> m_settings;
};
