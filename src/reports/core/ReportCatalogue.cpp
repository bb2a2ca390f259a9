/*
 * Knows the fixed list of the program's own report files and the window's list reports, finds the
 * folder that holds those files in a build or an installed layout, and lists the other report
 * files of a data folder as add-ons. isIntrinsic() is what separates the two kinds, and folder()
 * chooses between the environment setting and folderFor().
 */
#include "ReportCatalogue.h"

#include <QCoreApplication>
#include <QDir>

QList<ReportCatalogue::Entry> ReportCatalogue::builtInReports()
{
    // The order here is the order the report window lists them in.
    return {
        { QStringLiteral("Action Items Due"), QStringLiteral("PASTDUE") },
        { QStringLiteral("Item Listing"), QStringLiteral("TABLE") },
        { QStringLiteral("Contract Agencies"), QStringLiteral("COMPANY") },
        { QStringLiteral("Manufacturers"), QStringLiteral("MANUFACTURER") },
        { QStringLiteral("Activity Report"), QStringLiteral("ACTIVITY") },
        { QStringLiteral("Off Premises"), QStringLiteral("OUT") },
        { QStringLiteral("Action Notices"), QStringLiteral("NOTICES") },
        { QStringLiteral("User Listing"), QStringLiteral("USERS") },
    };
}

QStringList ReportCatalogue::intrinsicFiles()
{
    return { QStringLiteral("Action Items Due.rpt"), QStringLiteral("Action Notices.rpt"),
        QStringLiteral("Activity Report.rpt"), QStringLiteral("All Purpose Label.rpt"),
        QStringLiteral("Cal Not Req'd Label.rpt"), QStringLiteral("Contract Agencies.rpt"),
        QStringLiteral("Custom Label.rpt"), QStringLiteral("File Label.rpt"),
        QStringLiteral("Item Listing.rpt"), QStringLiteral("Manufacturers.rpt"),
        QStringLiteral("Memo.rpt"), QStringLiteral("Off Premises.rpt"),
        QStringLiteral("Calidora Form.rpt"), QStringLiteral("Equipment Label.rpt"),
        QStringLiteral("Custodian Notification.rpt"), QStringLiteral("User Listing.rpt") };
}

bool ReportCatalogue::isIntrinsic(const QString &fileName)
{
    // The comparison is case-sensitive, so "item listing.rpt" counts as an add-on.
    return intrinsicFiles().contains(fileName, Qt::CaseSensitive);
}

QString ReportCatalogue::folder()
{
    // A non-empty environment value overrides the search entirely and is used as given.
    const QString dir = qEnvironmentVariable("CALIDORA_REPORTS_DIR");
    return dir.isEmpty() ? folderFor(QCoreApplication::applicationDirPath()) : dir;
}

QString ReportCatalogue::folderFor(const QString &programFolder)
{
    const QDir program(programFolder);
    const QString installed
        = QDir::cleanPath(program.filePath(QStringLiteral("../share/calidora/reports")));
    // The program's own folder wins if it holds the first intrinsic file or if no installed
    // reports folder exists, so a build run in place uses its own folder. Otherwise a program in
    // ".../bin" uses the cleaned "../share/.../reports" path beside it.
    if (program.exists(intrinsicFiles().constFirst()) || !QDir(installed).exists())
        return programFolder;
    return installed;
}

QString ReportCatalogue::builtInPath(const QString &reportName)
{
    return QDir(folder()).filePath(reportName + QStringLiteral(".rpt"));
}

QStringList ReportCatalogue::addOnReports(const QString &dataFolder)
{
    QStringList names;
    const QStringList files
        = QDir(dataFolder)
              .entryList({ QStringLiteral("*.rpt") }, QDir::Files | QDir::Readable, QDir::Name);
    for (const QString &file : files) {
        // The extension is checked again without regard to case before chopped(4) removes it, so
        // "Custom.RPT" becomes "Custom" and "Memo.rpt" is skipped as intrinsic.
        if (file.endsWith(QStringLiteral(".rpt"), Qt::CaseInsensitive) && !isIntrinsic(file))
            names.append(file.chopped(4));
    }
    return names;
}
