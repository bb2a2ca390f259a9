#pragma once

#include <QStringList>
#include <QTextStream>
#include <functional>

class Database;

// The data-file tool: lays down a new data file as an installer would, fills one with demo
// items, and checks one.
//
//   new   PATH [--password P] [--admin-name N] [--admin-password P]
//   demo  PATH --items N [--seed S] [--history N] [--today YYYY-MM-DD] [--password P]
//   check PATH [--password P]
//
// --password-stdin reads the database password from the first line of the standard input,
// so that it does not show in the process list. Without a password, demo and check take the
// one stored in the INI file beside the data file, and new takes the default.
class DataTool
{
public:
    DataTool(QTextStream &out, QTextStream &err)
        : m_out(out)
        , m_err(err)
    {
    }

    // Runs the command of the arguments (program name first); answers the exit code.
    int run(const QStringList &arguments);

private:
    int createFile(const QString &path, const QString &password, const QString &adminName,
        const QString &adminPassword, const std::function<void(Database &)> &fill = {});
    int fillDemo(const QString &path, const QString &password, int items, quint64 seed, int history,
        const QString &today);
    int checkFile(const QString &path, const QString &password);
    int usage(const QString &problem);

    QTextStream &m_out;
    QTextStream &m_err;
};
