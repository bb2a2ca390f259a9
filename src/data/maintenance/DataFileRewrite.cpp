#include "DataFileRewrite.h"

#include "ConsistentCopy.h"
#include "CrashPoint.h"
#include "Database.h"
#include "DbConnection.h"
#include "DbError.h"
#include "OwnerOnlyFiles.h"
#include "SqlStatement.h"
#include "WorkFile.h"

namespace
{

MaintenanceResult fileFailure(const QString &what, const QString &path, const QString &why)
{
    // Every file-level failure here is error 9080, with a text such as "cannot keep <path>:
    // <reason>".
    return MaintenanceResult::failure(
        ConsistentCopy::CopyFailed, what + QLatin1Char(' ') + path + QStringLiteral(": ") + why);
}

// The steps after the copy was written and checked: keep the old state, install the copy.
class Installation
{
public:
    Installation(const QString &path, const QString &fresh, const DataFileRewrite::Hooks &hooks)
        : m_path(path)
        , m_fresh(fresh)
        , m_kept(WorkFile::unique(path, QStringLiteral("old")))
        , m_hooks(hooks)
    {
    }

    MaintenanceResult run(const QString &newPassword)
    {
        QString why;
        // No hook has run yet, so a failure here only returns the error.
        if (!WorkFile::keep(m_path, m_kept, &why))
            return fileFailure(QStringLiteral("cannot keep"), m_path, why);
        if (m_hooks.beforeInstall) {
            const MaintenanceResult prepared = m_hooks.beforeInstall();
            // When beforeInstall itself fails, its own result is returned and undoBeforeInstall is
            // not called.
            if (!prepared.ok()) {
                WorkFile::remove(m_kept);
                return prepared;
            }
        }
        if (!WorkFile::replace(m_fresh, m_path, &why)) {
            undo();
            return fileFailure(QStringLiteral("cannot replace"), m_path, why);
        }
        // The installed file is checked with the new password. On failure, the kept old state is
        // first put back over it, then the hook is undone. This way the INI file and the data file
        // return to the old password together.
        if (!DataFileRewrite::sound(m_path, newPassword, &why)) {
            WorkFile::replace(m_kept, m_path, nullptr);
            undo();
            return fileFailure(QStringLiteral("cannot use the new"), m_path, why);
        }
        WorkFile::remove(m_kept);
        return MaintenanceResult::success(m_path);
    }

private:
    void undo()
    {
        if (m_hooks.undoBeforeInstall)
            m_hooks.undoBeforeInstall();
        WorkFile::remove(m_kept);
    }

    QString m_path;
    QString m_fresh;
    QString m_kept;
    // m_hooks is a reference, so the Hooks given to run must outlive the Installation. They do,
    // because run builds it as a temporary.
    const DataFileRewrite::Hooks &m_hooks;
};

QStringList column0(Database &db, const QString &sql)
{
    QStringList values;
    const auto statement = db.connection()->prepare(sql);
    while (statement->step())
        values.append(statement->value(0).toString());
    return values;
}

} // namespace

bool DataFileRewrite::sound(const QString &path, const QString &password, QString *problem)
{
    try {
        Database db;
        db.open(path, password);
        const QStringList result = column0(db, QStringLiteral("PRAGMA integrity_check"));
        // Only exactly one row reading "ok" counts as sound. An empty result fails with an empty
        // problem text.
        if (result == QStringList { QStringLiteral("ok") })
            return true;
        if (problem)
            *problem = result.join(QStringLiteral("; "));
    } catch (const DbError &error) {
        if (problem)
            *problem = error.description();
    }
    return false;
}

MaintenanceResult DataFileRewrite::run(
    Database &source, const QString &newPassword, const Hooks &hooks)
{
    const QString path = source.path();
    const QString fresh = WorkFile::unique(path, QStringLiteral("new"));
    try {
        CrashPoint::step();
        source.compactInto(fresh, newPassword);
        OwnerOnlyFiles::keepPermissions(path, fresh);
        CrashPoint::step();
        Database copy;
        copy.open(fresh, newPassword);
        // A copy whose userVersion differs from the source is refused as error 9080 and removed,
        // like any engine failure.
        if (copy.userVersion() != source.userVersion())
            throw DbError(ConsistentCopy::CopyFailed, QStringLiteral("the format was not kept"));
    } catch (const DbError &error) {
        WorkFile::remove(fresh);
        return MaintenanceResult::failure(error.number(), error.description());
    }
    QString problem;
    if (!sound(fresh, newPassword, &problem)) {
        WorkFile::remove(fresh);
        return fileFailure(QStringLiteral("the copy of"), path, problem);
    }
    // After a failed installation, the fresh work file is removed here, whichever step failed.
    const MaintenanceResult result = Installation(path, fresh, hooks).run(newPassword);
    if (!result.ok())
        WorkFile::remove(fresh);
    return result;
}
