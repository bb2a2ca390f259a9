#pragma once

#include "ReportDefinition.h"

#include <QString>

class QXmlStreamReader;

// Reads a ".rpt" report file (XML, see docs/report-format.md) into a ReportDefinition.
// Throws ReportError: FileNotFound when there is no file, InvalidFile (with the line and
// column) when its content is not a report.
class ReportDefinitionReader
{
public:
    static ReportDefinition read(const QString &path);
    static ReportDefinition readText(const QByteArray &xml, const QString &folder = QString());

private:
    ReportDefinitionReader(QXmlStreamReader &xml, QString folder)
        : m_xml(xml)
        , m_folder(std::move(folder))
    {
    }

    ReportDefinition readReport();
    void readPage(PageSetup &page);
    void readTables(ReportDefinition &report);
    void readFormulas(ReportDefinition &report);
    void readGroup(ReportDefinition &report);
    void readArea(ReportDefinition &report);
    ReportSection readSection();
    ReportObject readObject();
    void readFont(ReportObject &object);
    void checkFunction(const ReportObject &object);
    FieldName fieldAttribute(const char *name);
    // The number of an attribute, which must lie from min to max.
    double number(const char *name, double defaultValue, double min, double max);
    double coordinate(const char *name);
    double numberText(const QString &what, const QString &text, double min, double max);
    bool flag(const char *name, bool defaultValue = false);
    QString attribute(const char *name) const;
    [[noreturn]] void fail(const QString &message) const;

    QXmlStreamReader &m_xml;
    QString m_folder;
};
