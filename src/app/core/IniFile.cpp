/*
 * Reads and edits INI files as lists of raw byte lines, so a write replaces or inserts one line
 * and saves every other line as it was. readLines splits the file and records its line end. locate
 * walks those lines to the first section whose name matches and the first matching key inside it.
 * find, write and remove each read the whole file again on every call, act on that Position, and
 * hand changed lines to save. Between calls only the path and the last error text are kept.
 */
#include "IniFile.h"

#include "Messages.h"

#include <QFile>
#include <QList>
#include <QSaveFile>

namespace
{

// An empty or new file gets CR LF line ends and a final line end; readLines overrides both from
// the file's bytes.
struct Lines {
    QList<QByteArray> lines; // without line ends
    QByteArray eol = "\r\n";
    bool endsWithEol = true;
};

Lines readLines(const QString &path, bool *ok)
{
    Lines result;
    QFile file(path);
    *ok = file.open(QIODevice::ReadOnly);
    if (!*ok)
        return result;
    const QByteArray data = file.readAll();
    if (data.isEmpty())
        return result;
    const qsizetype firstLf = data.indexOf('\n');
    // The first LF decides the line end for the whole file: "a\nb\r\n" is saved with LF only,
    // because each line's CR is dropped below.
    if (firstLf >= 0 && (firstLf == 0 || data.at(firstLf - 1) != '\r'))
        result.eol = "\n";
    result.endsWithEol = data.endsWith('\n');
    for (QByteArray line : data.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        result.lines << line;
    }
    if (result.endsWithEol)
        result.lines.removeLast(); // the empty piece after the last line end
    return result;
}

QString decode(const QByteArray &bytes)
{
    // A leading byte order mark is stripped so a first line that starts with one still reads as
    // its header or key.
    QString text = QString::fromUtf8(bytes);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}

// The section a line opens, or a null text when it opens none.
QString sectionOf(const QByteArray &line)
{
    const QString text = decode(line).trimmed();
    if (!text.startsWith(QLatin1Char('[')))
        return QString();
    const qsizetype close = text.indexOf(QLatin1Char(']'));
    // The name ends at the first ']', or at the line's end without one: "[ Date Adjustment ] ;x"
    // gives "Date Adjustment".
    const QString name = text.mid(1, close < 0 ? -1 : close - 1).trimmed();
    // A header with no name must still count as a header, so a null name becomes an empty one.
    return name.isNull() ? QStringLiteral("") : name;
}

// The key of a "key=value" line, or a null text.
QString keyOf(const QByteArray &line, QString *value = nullptr)
{
    const QString text = decode(line);
    const qsizetype eq = text.indexOf(QLatin1Char('='));
    if (eq < 0)
        return QString();
    // The value keeps its blanks and quotes; cleanValue removes them when reading.
    if (value)
        *value = text.mid(eq + 1);
    return text.left(eq).trimmed();
}

bool same(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// All three stay -1 when not found; end is where write inserts a new key, so blank lines that
// separate sections stay below it.
struct Position {
    qsizetype section = -1; // line of the section header
    qsizetype end = -1; // line after the section's last non-blank line
    qsizetype key = -1; // line of the key
};

// Names are compared without their surrounding blanks, as they are read from the file.
Position locate(const Lines &ini, const QString &sectionName, const QString &keyName)
{
    const QString section = sectionName.trimmed();
    const QString key = keyName.trimmed();
    Position pos;
    bool inside = false;
    for (qsizetype i = 0; i < ini.lines.size(); ++i) {
        const QString opened = sectionOf(ini.lines[i]);
        if (!opened.isNull()) {
            // Only the first matching section counts: the next header ends the search, and a later
            // section of the same name is never looked at.
            if (inside)
                break;
            inside = same(opened, section);
            if (inside) {
                pos.section = i;
                pos.end = i + 1;
            }
            continue;
        }
        if (!inside)
            continue;
        if (!ini.lines[i].trimmed().isEmpty())
            pos.end = i + 1;
        // The first matching key wins. Example: lines "[A]", "x=1", "", "[B]" searched for A/x
        // give section 0, key 1, end 2.
        if (pos.key < 0 && same(keyOf(ini.lines[i]), key))
            pos.key = i;
    }
    return pos;
}

QString cleanValue(QString value)
{
    value = value.trimmed();
    // One pair of matching quotes is removed, then the blanks left inside it at the end: '  "ab "
    // ' becomes "ab"; blanks after the opening quote stay.
    if (value.size() >= 2
        && (value.front() == QLatin1Char('"') || value.front() == QLatin1Char('\''))
        && value.back() == value.front())
        value = value.mid(1, value.size() - 2);
    while (!value.isEmpty() && value.back().isSpace())
        value.chop(1);
    return value;
}

} // namespace

std::optional<QString> IniFile::find(const QString &section, const QString &key) const
{
    bool ok = false;
    const Lines ini = readLines(m_path, &ok);
    if (!ok)
        return std::nullopt;
    const Position pos = locate(ini, section, key);
    if (pos.key < 0)
        return std::nullopt;
    QString value;
    keyOf(ini.lines[pos.key], &value);
    return cleanValue(value);
}

QString IniFile::read(const QString &section, const QString &key, const QString &defaultValue) const
{
    return find(section, key).value_or(defaultValue);
}

namespace
{
bool save(const QString &path, const Lines &ini, QString *error)
{
    // QSaveFile replaces the target only on commit, so a failed write leaves the old file as it
    // was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = file.errorString();
        return false;
    }
    for (qsizetype i = 0; i < ini.lines.size(); ++i) {
        file.write(ini.lines[i]);
        // A file that did not end in a line end is saved without one after its last line.
        if (i + 1 < ini.lines.size() || ini.endsWithEol)
            file.write(ini.eol);
    }
    if (!file.commit()) {
        *error = file.errorString();
        return false;
    }
    return true;
}

// A name that could not be found again once written (control characters, a byte order mark)
// is refused.
bool validName(const QString &name)
{
    for (QChar c : name) {
        if (c.unicode() < 0x20 || c == QChar(0xFEFF))
            return false;
    }
    return !name.trimmed().isEmpty();
}

// A key line must not read as a section header or a comment.
bool validKey(const QString &key)
{
    const QString name = key.trimmed();
    return validName(key) && !key.contains(QLatin1Char('=')) && !name.startsWith(QLatin1Char('['))
        && !name.startsWith(QLatin1Char(';'));
}
} // namespace

bool IniFile::write(const QString &section, const QString &key, const QString &value)
{
    m_error.clear();
    // A line break would end the line and let the rest of the value pose as other keys.
    if (value.contains(QLatin1Char('\n')) || value.contains(QLatin1Char('\r'))) {
        m_error = QStringLiteral("A setting cannot hold a line break.");
        return false;
    }
    // A ']' in the section name would end the header early when the file is read again.
    if (!validName(section) || !validKey(key) || section.contains(QLatin1Char(']'))) {
        m_error = QStringLiteral("Invalid section or key name.");
        return false;
    }
    bool exists = false;
    Lines ini = readLines(m_path, &exists);
    // A missing file is created, but a file that exists and cannot be opened is not replaced.
    if (!exists && QFile::exists(m_path)) {
        m_error = QStringLiteral("The file cannot be read.");
        return false;
    }
    const Position pos = locate(ini, section, key);
    const QByteArray line = key.trimmed().toUtf8() + '=' + value.toUtf8();
    if (pos.key >= 0) {
        // An existing key keeps its case and spelling from the file, minus surrounding blanks;
        // only the text after '=' changes.
        ini.lines[pos.key] = keyOf(ini.lines[pos.key]).toUtf8() + '=' + value.toUtf8();
    } else if (pos.section >= 0) {
        ini.lines.insert(pos.end, line);
    } else {
        // The new section goes at the end, and the file then ends with a line end after the new
        // key.
        ini.endsWithEol = true;
        ini.lines << '[' + section.trimmed().toUtf8() + ']' << line;
    }
    return save(m_path, ini, &m_error);
}

bool IniFile::remove(const QString &section, const QString &key)
{
    m_error.clear();
    bool exists = false;
    Lines ini = readLines(m_path, &exists);
    const Position pos = locate(ini, section, key);
    // A missing or unreadable file, section or key counts as already removed, and nothing is
    // written.
    if (pos.key < 0)
        return true;
    ini.lines.removeAt(pos.key);
    return save(m_path, ini, &m_error);
}

QString inistring(const QString &action, const QString &key, const QString &value,
    const QString &section, const QString &file)
{
    IniFile ini(file);
    // The action is matched without regard to case; any other action answers an empty text and
    // touches nothing.
    if (action.compare(QLatin1String("Read"), Qt::CaseInsensitive) == 0)
        return ini.read(section, key, value);
    if (action.compare(QLatin1String("Write"), Qt::CaseInsensitive) != 0)
        return QString();
    if (ini.write(section, key, value))
        return QStringLiteral("1");
    ReportError(QStringLiteral("inistring"), 75,
        QStringLiteral("Could not write \"%1\" in section \"%2\" of %3: %4")
            .arg(key, section, file, ini.errorString()));
    return QStringLiteral("0");
}
