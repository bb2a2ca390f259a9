#pragma once

#include <QStringList>

class QCommandLineParser;
#include <QTextStream>
#include <functional>

class Database;

// The data-file tool: lays down a new data file as an installer would, fills one with demo
// items, and checks one.
//
//   new   PATH [--password-stdin | --password-fd N] [--admin-name N]
//              [--admin-password-stdin | --admin-password-fd N]
//   demo  PATH --items N [--seed S] [--history N] [--today YYYY-MM-DD] [--password-...]
//   check PATH [--password-stdin | --password-fd N]
//
// Passwords are read, one line each (the database password first), from the standard input or
// from an open file descriptor, so that they never show in the process list; --password and
// --admin-password with a value are refused. Without a database password, demo and check take
// the one stored in the INI file beside the data file, and new takes the default, as it does
// for the first user's password.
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
    int runCommand(const QCommandLineParser &parser);
    int createFile(const QString &path, const QString &password, const QString &adminName,
        const QString &adminPassword, const std::function<void(Database &)> &fill = {});
    int fillDemo(const QString &path, const QString &password, int items, quint64 seed, int history,
        const QString &today);
    int checkFile(const QString &path, const QString &password);
    int usage(const QString &problem);

    QTextStream &m_out;
    QTextStream &m_err;
};
