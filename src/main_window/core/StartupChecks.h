#pragma once

#include <QString>
#include <optional>

class cApp;

// A message the main window shows at one start-up check.
struct StartupNotice {
    long id = 0; // catalogue number
    int style = 0; // buttons and icon (Msg...)
    QString text; // as shown
    // A Yes/No question: Yes looks for the data file; either way the window closes unloaded.
    bool stopsLoad = false;
};

// The checks at the start of the main window's load, over the run's settings. They decide and
// mend the settings; the window shows the notices and asks the questions, in this order:
//   checkDataPath    no data folder saved: the program's folder, with notice 9098
//   companyNameMissing / setCompanyName    the company name is asked for once (3518, 3519)
//   checkDataFile    no data file named: calidora.mdb, with notice 9099; a data folder without
//                    files: question 9100, and the load stops
//   firstUse         the help opens at the first use, once
class StartupChecks
{
public:
    explicit StartupChecks(cApp &app)
        : m_app(app)
    {
    }

    std::optional<StartupNotice> checkDataPath();
    bool companyNameMissing() const;
    // The answer to the company question; a cancelled question leaves the name empty.
    void setCompanyName(const std::optional<QString> &answer);
    std::optional<StartupNotice> checkDataFile();
    // Whether the help opens now; records that the first use has been.
    bool firstUse();

    // Whether folder holds a file other than the settings file (which this load may have just
    // written); the name of the settings file is compared without regard to case.
    static bool dataFolderFound(const QString &folder, const QString &settingsFile);

private:
    cApp &m_app;
};
