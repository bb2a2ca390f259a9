/*
 * Opens the data file and hands it to DataFileRewrite with the same password and no hooks. An open
 * failure is returned with the engine's own error number.
 */
#include "DataFileCompactor.h"

#include "DataFileRewrite.h"
#include "Database.h"
#include "DbError.h"

MaintenanceResult DataFileCompactor::compact(const QString &dataFilePath, const QString &password)
{
    Database source;
    try {
        source.open(dataFilePath, password, true);
    } catch (const DbError &error) {
        return MaintenanceResult::failure(error.number(), error.description());
    }
    return DataFileRewrite::run(source, password, {});
}
