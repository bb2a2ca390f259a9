/*
 * Wraps one QSettings so that paths match without regard to case. resolve walks the groups of a
 * path, matches its last part against keys, and adopts each stored spelling. contains, value and
 * setValue all go through resolve. Because resolve enters groups on the shared QSettings, it first
 * returns to the root and ends every group it began.
 */
#include "UserStore.h"

#include <QSettings>

UserStore::UserStore(const QString &file)
    : m_settings(file.isEmpty()
            ? std::make_unique<QSettings>(QStringLiteral("Calidora"), QStringLiteral("Calidora"))
            : std::make_unique<QSettings>(file, QSettings::IniFormat))
{
}

UserStore::~UserStore() = default;

QString UserStore::join(const QString &section, const QString &key)
{
    // An empty section gives the key alone: ("", "X") gives "X" and ("Startup", "LastView") gives
    // "Startup/LastView".
    return section.isEmpty() ? key : section + QLatin1Char('/') + key;
}

namespace
{
QString findIgnoringCase(const QStringList &names, const QString &name)
{
    for (const QString &candidate : names) {
        if (candidate.compare(name, Qt::CaseInsensitive) == 0)
            return candidate;
    }
    return QString();
}
} // namespace

QString UserStore::resolve(const QString &path, bool *found) const
{
    const QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QStringList resolved;
    bool exists = true;
    // QSettings groups are entered relative to the current group; always start at the root.
    while (!m_settings->group().isEmpty())
        m_settings->endGroup();
    int depth = 0;
    for (int i = 0; i < parts.size(); ++i) {
        const bool last = i == parts.size() - 1;
        QString match;
        // Once a part is missing, later parts are not looked up and keep the caller's spelling.
        // With "StartUp/LastView" stored, "startup/lastview" resolves to "StartUp/LastView", and
        // "startup/newkey" to "StartUp/newkey" with found false.
        if (exists) {
            match = findIgnoringCase(
                last ? m_settings->childKeys() : m_settings->childGroups(), parts[i]);
        }
        if (match.isEmpty()) {
            exists = false;
            match = parts[i];
        }
        resolved << match;
        // Only existing groups are entered, and depth counts them so that each one is ended.
        if (!last && exists) {
            m_settings->beginGroup(match);
            ++depth;
        }
    }
    while (depth-- > 0)
        m_settings->endGroup();
    if (found)
        *found = exists && !parts.isEmpty();
    return resolved.join(QLatin1Char('/'));
}

bool UserStore::contains(const QString &path) const
{
    bool found = false;
    resolve(path, &found);
    return found;
}

QString UserStore::value(const QString &path, const QString &defaultValue) const
{
    bool found = false;
    const QString stored = resolve(path, &found);
    if (!found)
        return defaultValue;
    return m_settings->value(stored, defaultValue).toString();
}

bool UserStore::setValue(const QString &path, const QString &value)
{
    // A missing key is created under the stored spelling of its groups; the write is synced so
    // that status reports its failure.
    const QString stored = resolve(path, nullptr);
    m_settings->setValue(stored, value);
    m_settings->sync();
    return m_settings->status() == QSettings::NoError;
}
