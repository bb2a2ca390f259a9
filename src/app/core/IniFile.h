#pragma once

#include <QString>
#include <optional>

// Private-profile (INI) file access. Section and key names are matched without regard to
// case; writing changes only the one key's line (or adds it) and keeps every other line of the
// file (comments, unknown sections and keys) as it was. A value is read whole, however long its
// line; blanks at both ends are trimmed, as are matching quotes around the whole value.
class IniFile
{
public:
    explicit IniFile(const QString &path)
        : m_path(path)
    {
    }

    // The value of section/key, or defaultValue when the file, section or key is missing.
    QString read(const QString &section, const QString &key, const QString &defaultValue) const;
    // The value of section/key, or nullopt when the file, section or key is missing.
    std::optional<QString> find(const QString &section, const QString &key) const;
    // Writes section/key = value, creating the file and the section when needed. False when the
    // file cannot be written; errorString() then tells why.
    bool write(const QString &section, const QString &key, const QString &value);
    // Removes a key; true when the file no longer holds it.
    bool remove(const QString &section, const QString &key);
    QString errorString() const { return m_error; }

private:
    QString m_path;
    QString m_error;
};

// action "Read": the value of key in section of file, or value (the default) when missing.
// action "Write": stores value under key in section; answers "1" on success, "0" on failure,
// and reports the failure as an error under the procedure name "inistring".
QString inistring(const QString &action, const QString &key, const QString &value,
    const QString &section, const QString &file);
