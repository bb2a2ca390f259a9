// The report-file reader over any bytes: a definition or ReportError; a definition that reads
// is then prepared for running (its formulas parsed and collected).
#include "ReportDefinitionReader.h"
#include "ReportError.h"
#include "ReportRunner.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray xml(reinterpret_cast<const char *>(data), qsizetype(size));
    try {
        const ReportDefinition definition = ReportDefinitionReader::readText(xml);
        const QString selection
            = definition.formulas.isEmpty() ? QString() : definition.formulas.first().text;
        ReportRunner runner(definition, selection);
    } catch (const ReportError &) {
    }
    return 0;
}
