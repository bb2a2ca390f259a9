#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// Writes a zip archive of deflated entries (what .docx packages are). Written on zlib
// directly: QuaZip's bundled minizip exports the same symbols as the minizip that
// libxlsxwriter uses, and the two cannot live in one process.
class ZipWriter
{
public:
    void add(const QString &name, const QByteArray &data);
    // Writes the archive; false when the file cannot be written.
    bool write(const QString &path, QString *error) const;

private:
    struct Entry {
        QByteArray name;
        QByteArray compressed;
        quint32 crc = 0;
        quint32 size = 0;
    };
    QList<Entry> m_entries;
};
