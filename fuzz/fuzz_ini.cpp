// The INI reader and writer over any file content: reads and a write keep to the rules.
#include "IniFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("fuzz.ini"));
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        file.write(bytes);
    }
    // Section and key names taken from the content itself, so that they are found.
    const QList<QByteArray> lines = bytes.split('\n');
    const QString section = QString::fromUtf8(lines.value(0)).remove(QLatin1Char('[')).remove(
        QLatin1Char(']'));
    const QString key = QString::fromUtf8(lines.value(1).split('=').value(0));
    IniFile ini(path);
    ini.find(section, key);
    ini.read(QStringLiteral("Calidora"), QStringLiteral("Summary Info"), QString());
    if (ini.write(section, key, QStringLiteral("value"))) {
        const auto back = ini.find(section, key);
        if (!back || *back != QStringLiteral("value"))
            std::abort(); // a written value must read back
    }
    ini.remove(section, key);
    return 0;
}
