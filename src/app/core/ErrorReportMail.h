#pragma once

#include <QString>

// The address error reports are mailed to.
QString SupportAddress();

// The "mailto:" link of an error report: subject message 8003, a body made of a greeting,
// message 8004, the log text (CR LF as %0D%0A, TAB as %09) and the kept lines of
// installLogPath (entries starting "Skip", "Extr" or "Crea" dropped), cut to 1900
// characters, then "Best Regards," and the user's full name.
QString ErrorReportMailto(
    const QString &logText, const QString &installLogPath, const QString &userFullName);
// The same link for the files of the settings of the run (DataPath + "/Install.Log").
QString ErrorReportMailto(const QString &logText);
