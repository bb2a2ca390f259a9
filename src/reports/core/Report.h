#pragma once

#include "ReportContent.h"
#include "ReportDefinition.h"

#include <QString>
#include <QStringList>
#include <memory>

class RowSource;

// One open report and the operations callers use on it, in this order: open the file; point
// its tables at the data file and give the password; set the selection formula; read and set
// formula fields; hide or show sections; set group areas, the first sort field and can-grow;
// read the title, comments, tables and fields; choose the printer; run it into bands, which
// the page layout, the viewer and the exports use. Every failure throws ReportError.
class Report
{
public:
    enum class Direction { Ascending, Descending };

    Report();
    ~Report();
    Report(const Report &) = delete;
    Report &operator=(const Report &) = delete;

    // Opens a report file by its full path; replaces whatever was open.
    void open(const QString &path);
    bool isOpen() const { return m_open; }
    const QString &path() const { return m_path; }
    const ReportDefinition &definition() const;

    // Every table of the report reads from this data file with this password. A leading line
    // feed in the password is ignored. verifyDatabase() opens the file now.
    void setLocation(const QString &dataFile);
    void setPassword(const QString &password);
    void verifyDatabase();
    // Reads rows from another source instead (rows already in memory, tests).
    void setRowSource(std::unique_ptr<RowSource> source);

    void setSelectionFormula(const QString &text);
    QString selectionFormula() const { return m_selection; }

    // Formula field names as "{@Name}", in file order.
    QStringList formulaFieldNames() const;
    // name is "{@Name}" or "Name", matched without regard to case. Unknown names throw
    // ReportError::NoSuchFormula (the code callers test when a report has no properties).
    QString formulaText(const QString &name) const;
    void setFormulaText(const QString &name, const QString &text);
    // The text of "_CalidoraProperties".
    QString propertiesText() const { return formulaText(QStringLiteral("_CalidoraProperties")); }

    // A section by its name ("PHb", "D"), or every section of an area by the area's name ("PH",
    // "GF2").
    void setSectionHidden(const QString &name, bool hidden);
    bool isSectionHidden(const QString &name) const;

    // Group areas by name ("GH", "GF", "GH2", "GF2", "GH3", "GF3"): the group's field and
    // direction, a new page after the area, the area hidden.
    void setGroupField(const QString &areaName, const QString &field, Direction direction);
    QString groupField(const QString &areaName) const;
    void setNewPageAfter(const QString &areaName, bool newPage);
    // Adds a sort field (ascending) in front of the others.
    void addFirstSortField(const QString &field);
    // Turns off can-grow of every field object of every section.
    void turnOffCanGrow();

    QString title() const;
    QString comments() const;
    QStringList tableNames() const;
    // The fields of one of the report's tables, as the data file has them.
    QStringList tableFieldNames(const QString &table);

    // The printer chosen for the report (empty device: the default printer).
    void selectPrinter(const QString &driver, const QString &device, const QString &port);
    QString printerDriver() const { return m_printerDriver; }
    QString printerDevice() const { return m_printerDevice; }
    QString printerPort() const { return m_printerPort; }

    // Reads and arranges the rows as the report stands now.
    ReportContent run();

private:
    ReportDefinition &def();
    ReportArea &groupArea(const QString &areaName);
    RowSource &rowSource();

    bool m_open = false;
    QString m_path;
    ReportDefinition m_def;
    QString m_location;
    QString m_password;
    std::unique_ptr<RowSource> m_source;
    QString m_selection;
    QString m_printerDriver, m_printerDevice, m_printerPort;
};
