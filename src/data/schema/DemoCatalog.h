#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The names a demo data file is made of.
struct DemoKind {
    QString description; // key words of the intrinsic icons appear in it
    QString discipline; // a supplied Metrology Discipline
    QString range;
    QString procedure;
};

struct DemoCompany {
    QString key;
    QString name;
    QString city;
    QString state;
    QString country;
};

class DemoCatalog
{
public:
    static const QList<DemoKind> &kinds();
    static const QList<DemoCompany> &manufacturers();
    static const QList<DemoCompany> &agencies();
    static const QStringList &people();
    static const QStringList &locations();
    static const QStringList &departments();
    static const QStringList &categories();
    static const QStringList &comments();
};
