#pragma once

#include "DataFile.h"
#include "Database.h"

#include <QTemporaryDir>
#include <memory>

// A new data file in a temporary folder, opened. The first user's password "hash" is a
// marker text: these tests do not log in.
struct TestDataFile {
    QTemporaryDir dir;
    QString path;
    QString password = QStringLiteral("s3cret-pw");
    std::unique_ptr<Database> db;

    explicit TestDataFile(const QString &name = QStringLiteral("calidora.mdb"))
        : path(dir.path() + '/' + name)
    {
        FirstUser user;
        user.passwordHash = QStringLiteral("$argon2id$test");
        DataFile::create(path, password, user);
        reopen();
    }

    void reopen()
    {
        db = std::make_unique<Database>();
        db->open(path, password);
    }

    qint64 count(const QString &jetSql, const QVariantList &params = {})
    {
        return db->scalar(jetSql, params).toLongLong();
    }
};
