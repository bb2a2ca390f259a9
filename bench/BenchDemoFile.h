#pragma once

// The demo data files the benchmarks share: 10 history rows per item, made once and kept in
// /tmp/calidora-bench (delete the folder to make them again).
#include "DataFile.h"
#include "Database.h"
#include "DemoData.h"

#include <QDir>
#include <QFile>
#include <QString>

inline const QString kBenchPassword = QStringLiteral("bench-pw");

inline QString BenchDemoFile(int items)
{
    const QString folder = QStringLiteral("/tmp/calidora-bench");
    const QString path = QStringLiteral("%1/demo%2.mdb").arg(folder).arg(items);
    if (QFile::exists(path))
        return path;
    QDir().mkpath(folder);
    FirstUser user;
    user.passwordHash = QStringLiteral("$argon2id$bench");
    DataFile::create(path, kBenchPassword, user);
    Database db;
    db.open(path, kBenchPassword);
    DemoOptions options;
    options.items = items;
    options.seed = 1;
    options.minHistory = options.maxHistory = 10;
    DemoData::fill(db, options);
    return path;
}
