#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Where report files lie and which of them are the program's own.
class ReportCatalogue
{
public:
    struct Entry {
        QString name;
        QString iconKey;
    };
    // The list reports of the report window, in order, with their icon keys.
    static QList<Entry> builtInReports();
    // File names of the program's own reports (compared exactly, case included).
    static QStringList intrinsicFiles();
    static bool isIntrinsic(const QString &fileName);

    // The folder of the program's report files: CALIDORA_REPORTS_DIR when set, else the one
    // found from the program's folder (folderFor).
    static QString folder();
    // Beside the program in a build; "share/calidora/reports" beside the program's "bin" folder
    // once installed (the program's folder holds no report file then).
    static QString folderFor(const QString &programFolder);
    // Full path of a built-in report file.
    static QString builtInPath(const QString &reportName);
    // The add-on reports of a folder: names without ".rpt" of every report file that is not
    // one of the program's own, sorted.
    static QStringList addOnReports(const QString &dataFolder);
};
