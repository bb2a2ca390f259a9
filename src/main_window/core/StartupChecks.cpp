/*
 * Runs the main window's start-up checks over the cApp settings, mending missing values and
 * returning the notices the window shows.
 */
#include "StartupChecks.h"

#include "Messages.h"
#include "cApp.h"

#include <QDir>
#include <QFileInfo>

std::optional<StartupNotice> StartupChecks::checkDataPath()
{
    if (!m_app.DataPath().isEmpty())
        return std::nullopt;
    // The empty data path is replaced by the program's folder before the notice is built.
    m_app.setDataPath(m_app.ProgramFolder());
    return StartupNotice { 9098, MsgOk | MsgNoLog, AppTitle() + QLatin1Char(' ') + GetMessage(9098),
        false };
}

bool StartupChecks::companyNameMissing() const
{
    return m_app.CompanyName().isEmpty();
}

void StartupChecks::setCompanyName(const std::optional<QString> &answer)
{
    m_app.setCompanyName(answer.value_or(QString()));
}

std::optional<StartupNotice> StartupChecks::checkDataFile()
{
    if (m_app.DataFile().isEmpty()) {
        m_app.setDataFile(QStringLiteral("calidora.mdb"));
        return StartupNotice { 9099, MsgOk | MsgNoLog, GetMessage(9099), false };
    }
    // A folder holding nothing, or only the settings file, counts as having no data, which gives
    // question 9100.
    if (dataFolderFound(m_app.DataPath(), m_app.IniFileName()))
        return std::nullopt;
    return StartupNotice { 9100, MsgCritical | MsgYesNo | MsgNoLog,
        m_app.DataPath() + QLatin1Char(' ') + GetMessage(9100), true };
}

bool StartupChecks::firstUse()
{
    // A missing setting reads as True, so the first run opens the help.
    if (m_app.GetSetting(
            QStringLiteral("Startup"), QStringLiteral("FirstUse"), QStringLiteral("True"))
        != QLatin1String("True"))
        return false;
    m_app.SaveSetting(
        QStringLiteral("StartUp"), QStringLiteral("FirstUse"), QStringLiteral("False"));
    return true;
}

bool StartupChecks::dataFolderFound(const QString &folder, const QString &settingsFile)
{
    // Only the file name part is compared, so a full settings path still matches its entry in the
    // folder listing.
    const QString settings = QFileInfo(settingsFile).fileName();
    for (const QString &name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
        if (name.compare(settings, Qt::CaseInsensitive) != 0)
            return true;
    return false;
}
