// The Jet SQL translator over any text: an answer or DbError, never a crash.
#include "DbError.h"
#include "JetSql.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    try {
        JetSql::translate(text);
    } catch (const DbError &) {
    }
    try {
        JetSql::render(JetSql::tokenizeSqlite(text));
    } catch (const DbError &) {
    }
    JetSql::likePattern(text);
    JetSql::isoDate(text);
    return 0;
}
