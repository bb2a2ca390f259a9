/*
 * Builds a ZIP archive in memory. add deflates each entry at once and keeps its name, CRC-32 and
 * sizes. write lays out each local header followed by its data, then the central directory, then
 * the end record, and saves the whole file in one step. Entries keep the order they were added in,
 * and every entry gets the same fixed timestamp.
 */
#include "ZipWriter.h"

#include <QSaveFile>
#include <QtEndian>
#include <zlib.h>

namespace
{

void put16(QByteArray &out, quint16 value)
{
    char bytes[2];
    qToLittleEndian(value, bytes);
    out.append(bytes, 2);
}

void put32(QByteArray &out, quint32 value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

QByteArray rawDeflate(const QByteArray &data)
{
    z_stream stream {};
    // Negative window bits give raw deflate data without the zlib header and checksum, which is
    // the form ZIP entries store.
    deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    // deflateBound gives the largest output possible, so one Z_FINISH call completes the stream.
    QByteArray out(int(deflateBound(&stream, uLong(data.size()))), Qt::Uninitialized);
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
    stream.avail_in = uInt(data.size());
    stream.next_out = reinterpret_cast<Bytef *>(out.data());
    stream.avail_out = uInt(out.size());
    deflate(&stream, Z_FINISH);
    out.truncate(int(stream.total_out));
    deflateEnd(&stream);
    return out;
}

// The fields local and central headers share, from "version needed" to the name length.
void common(QByteArray &out, quint32 crc, quint32 compressed, quint32 size, int nameLength)
{
    put16(out, 20); // version needed: deflate
    put16(out, 0x0800); // names are UTF-8
    put16(out, 8); // deflate
    put16(out, 0); // time 00:00
    put16(out, 0x21); // date 1 January 1980
    put32(out, crc);
    put32(out, compressed);
    put32(out, size);
    put16(out, quint16(nameLength));
    put16(out, 0); // extra field length
}

} // namespace

void ZipWriter::add(const QString &name, const QByteArray &data)
{
    Entry entry;
    entry.name = name.toUtf8();
    entry.compressed = rawDeflate(data);
    entry.crc
        = quint32(crc32(0, reinterpret_cast<const Bytef *>(data.constData()), uInt(data.size())));
    entry.size = quint32(data.size());
    m_entries.append(entry);
}

bool ZipWriter::write(const QString &path, QString *error) const
{
    QByteArray archive, directory;
    for (const Entry &e : m_entries) {
        // The central directory records where each local header starts, so the offset is taken
        // before the header is written.
        const quint32 offset = quint32(archive.size());
        // Local file header signature.
        put32(archive, 0x04034b50);
        common(archive, e.crc, quint32(e.compressed.size()), e.size, int(e.name.size()));
        archive += e.name + e.compressed;
        // Central directory file header signature.
        put32(directory, 0x02014b50);
        put16(directory, 20); // made by
        common(directory, e.crc, quint32(e.compressed.size()), e.size, int(e.name.size()));
        put16(directory, 0); // comment length
        put16(directory, 0); // disk
        put16(directory, 0); // internal attributes
        put32(directory, 0); // external attributes
        put32(directory, offset);
        directory += e.name;
    }
    const quint32 directoryOffset = quint32(archive.size());
    archive += directory;
    // End of central directory record: disk numbers 0, the entry count for this disk and in total,
    // the directory's size and offset, and an empty comment.
    put32(archive, 0x06054b50);
    put16(archive, 0);
    put16(archive, 0);
    put16(archive, quint16(m_entries.size()));
    put16(archive, quint16(m_entries.size()));
    put32(archive, quint32(directory.size()));
    put32(archive, directoryOffset);
    put16(archive, 0);
    // QSaveFile writes to a temporary file and replaces path only on commit, so a failed write
    // leaves any earlier file in place.
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(archive) == archive.size() && file.commit())
        return true;
    if (error)
        *error = file.errorString();
    return false;
}
