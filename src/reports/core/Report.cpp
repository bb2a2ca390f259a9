/*
 * Holds one open report definition and applies the caller's changes to it, all of which go through
 * def(), so every operation except open(), groupField() on a non-group name and the printer and
 * row-source setters throws NotOpen until a file is open. The row source is built lazily by
 * rowSource() from the location and password, and either setter drops it so the next read
 * reconnects. run() hands the edited definition and the selection formula to ReportRunner together
 * with that source. Formula texts are parsed before they are stored, so a failed change leaves the
 * report as it was.
 */
#include "Report.h"

#include "FormulaError.h"
#include "ReportDefinitionReader.h"
#include "ReportError.h"
#include "ReportRunner.h"
#include "RowSource.h"

#include "DatabaseRowSource.h"

Report::Report() = default;
Report::~Report() = default;

void Report::open(const QString &path)
{
    // The file is read into a local first, so a failing read throws before any member changes and
    // the previously open report stays open.
    ReportDefinition definition = ReportDefinitionReader::read(path);
    m_def = std::move(definition);
    m_path = path;
    m_open = true;
    // Only the selection is reset; the location, password, row source and printer choice carry
    // over to the newly opened report.
    m_selection.clear();
}

ReportDefinition &Report::def()
{
    // Every method that needs a report goes through this check, which is what produces the NotOpen
    // error.
    if (!m_open)
        throw ReportError(QStringLiteral("No report is open."), ReportError::NotOpen);
    return m_def;
}

const ReportDefinition &Report::definition() const
{
    // Reuses def() so the const accessor throws the same NotOpen error.
    return const_cast<Report *>(this)->def();
}

void Report::setLocation(const QString &dataFile)
{
    m_location = dataFile;
    // Dropping the source makes rowSource() rebuild it with the new file, and this also discards
    // any source given through setRowSource().
    m_source.reset();
}

void Report::setPassword(const QString &password)
{
    // Only one leading line feed is removed: "\nsecret" becomes "secret", and "\n\nsecret" becomes
    // "\nsecret".
    m_password = password.startsWith(u'\n') ? password.mid(1) : password;
    m_source.reset();
}

void Report::setRowSource(std::unique_ptr<RowSource> source)
{
    m_source = std::move(source);
}

RowSource &Report::rowSource()
{
    // The source is created on first use, so a wrong location or password only shows up when rows
    // or field names are first read.
    if (!m_source) {
        if (!m_location.isEmpty())
            m_source = std::make_unique<DatabaseRowSource>(m_location, m_password);
        // With no location and no source from setRowSource() there is nothing to read from.
        if (!m_source)
            throw ReportError(QStringLiteral("The report's tables have not been located."),
                ReportError::NotConnected);
    }
    return *m_source;
}

void Report::verifyDatabase()
{
    // Asking each table for its field names forces the source to open now. A report with no tables
    // never reaches rowSource(), so nothing is opened.
    for (const QString &table : def().tables)
        rowSource().fieldNames(table);
}

void Report::setSelectionFormula(const QString &text)
{
    // Called only for its NotOpen check.
    def();
    try {
        Formula::parse(text);
    } catch (const FormulaError &e) {
        throw ReportError(
            QStringLiteral("The selection formula: %1").arg(e.text()), ReportError::FormulaInvalid);
    }
    // Stored only after a successful parse, so a bad formula leaves the previous selection in
    // place.
    m_selection = text;
}

static QString bareFormulaName(const QString &name)
{
    // For example, " {@Total} " becomes "Total" (mid(2, 8 - 3) of "{@Total}"), while "{Total}" and
    // "Total" pass through unchanged.
    QString bare = name.trimmed();
    if (bare.startsWith(QLatin1String("{@")) && bare.endsWith(u'}'))
        bare = bare.mid(2, bare.size() - 3);
    return bare;
}

QStringList Report::formulaFieldNames() const
{
    QStringList names;
    for (const FormulaField &f : definition().formulas)
        names.append(QStringLiteral("{@%1}").arg(f.name));
    return names;
}

QString Report::formulaText(const QString &name) const
{
    // The lookup ignores case, but the error message repeats the name exactly as the caller gave
    // it.
    const FormulaField *field = definition().formula(bareFormulaName(name));
    if (!field)
        throw ReportError(QStringLiteral("The report has no formula field %1.").arg(name),
            ReportError::NoSuchFormula);
    return field->text;
}

void Report::setFormulaText(const QString &name, const QString &text)
{
    // The name is checked before the text is parsed, so an unknown field is reported even when the
    // text is also invalid.
    FormulaField *field = def().formula(bareFormulaName(name));
    if (!field)
        throw ReportError(QStringLiteral("The report has no formula field %1.").arg(name),
            ReportError::NoSuchFormula);
    try {
        Formula::parse(text);
    } catch (const FormulaError &e) {
        throw ReportError(
            QStringLiteral("The formula %1: %2").arg(name, e.text()), ReportError::FormulaInvalid);
    }
    field->text = text;
}

void Report::setSectionHidden(const QString &name, bool hidden)
{
    for (ReportArea &area : def().areas) {
        // Each area's own name is compared before its sections, and the first match wins. Because
        // a single-section area's section takes the area's name, "D" hides the whole area.
        if (area.name.compare(name, Qt::CaseInsensitive) == 0) {
            area.hidden = hidden;
            return;
        }
        for (ReportSection &section : area.sections) {
            if (section.name.compare(name, Qt::CaseInsensitive) == 0) {
                section.hidden = hidden;
                return;
            }
        }
    }
    throw ReportError(
        QStringLiteral("The report has no section %1.").arg(name), ReportError::NoSuchSection);
}

bool Report::isSectionHidden(const QString &name) const
{
    for (const ReportArea &area : definition().areas) {
        if (area.name.compare(name, Qt::CaseInsensitive) == 0)
            return area.hidden;
        for (const ReportSection &section : area.sections) {
            if (section.name.compare(name, Qt::CaseInsensitive) == 0)
                return area.hidden || section.hidden;
        }
    }
    throw ReportError(
        QStringLiteral("The report has no section %1.").arg(name), ReportError::NoSuchSection);
}

ReportArea &Report::groupArea(const QString &areaName)
{
    // The group level is checked before the lookup, so "RH" is rejected although that area exists.
    // def() is only reached for group names, so a non-group name with no report open gives
    // NoSuchSection rather than NotOpen.
    ReportArea *area = ReportDefinition::groupLevel(areaName) > 0 ? def().area(areaName) : nullptr;
    if (!area)
        throw ReportError(
            QStringLiteral("%1 is not a group area.").arg(areaName), ReportError::NoSuchSection);
    return *area;
}

void Report::setGroupField(const QString &areaName, const QString &field, Direction direction)
{
    // Called for its checks only: the report is open and the name is a group area.
    groupArea(areaName);
    const int level = ReportDefinition::groupLevel(areaName);
    // Inner groups need every outer group in use. For "GH3" (level 3), groups 1 and 2 must have
    // non-blank fields; level 1 skips the loop.
    for (int outer = 1; outer < level; ++outer) {
        if (m_def.groups[outer - 1].field.trimmed().isEmpty())
            throw ReportError(QStringLiteral("Group %1 needs the groups around it.").arg(areaName),
                ReportError::NoSuchSection);
    }
    try {
        Formula::parse(field);
    } catch (const FormulaError &e) {
        throw ReportError(
            QStringLiteral("The group field: %1").arg(e.text()), ReportError::FormulaInvalid);
    }
    // The whole group is replaced, so the direction is always overwritten along with the field.
    m_def.groups[level - 1] = ReportGroup { field, direction == Direction::Descending };
}

QString Report::groupField(const QString &areaName) const
{
    const int level = ReportDefinition::groupLevel(areaName);
    // A non-group name returns an empty string without checking that a report is open.
    return level > 0 ? definition().groups[level - 1].field : QString();
}

void Report::setNewPageAfter(const QString &areaName, bool newPage)
{
    // Only the named area changes, so "GH" and "GF" of the same group are set separately.
    groupArea(areaName).newPageAfter = newPage;
}

void Report::addFirstSortField(const QString &field)
{
    // Existing sorts keep their order behind the new one, and a field already in the list is not
    // removed.
    def().sorts.prepend(ReportSort { field, false });
}

void Report::turnOffCanGrow()
{
    for (ReportArea &area : def().areas) {
        for (ReportSection &section : area.sections) {
            for (ReportObject &object : section.objects) {
                // Only Field and Summary objects are changed; text, special and QR code objects
                // keep their can-grow setting.
                if (object.isFieldObject())
                    object.canGrow = false;
            }
        }
    }
}

QString Report::title() const
{
    return definition().title;
}

QString Report::comments() const
{
    return definition().comments;
}

QStringList Report::tableNames() const
{
    return definition().tables;
}

QStringList Report::tableFieldNames(const QString &table)
{
    // Membership is tested without regard to case, and the name is passed to the row source
    // exactly as given.
    if (!def().tables.contains(table, Qt::CaseInsensitive))
        throw ReportError(
            QStringLiteral("The report has no table %1.").arg(table), ReportError::FieldNotKnown);
    return rowSource().fieldNames(table);
}

void Report::selectPrinter(const QString &driver, const QString &device, const QString &port)
{
    // The choice is only stored here; nothing checks that the printer exists.
    m_printerDriver = driver;
    m_printerDevice = device;
    m_printerPort = port;
}

ReportContent Report::run()
{
    // The runner is given the definition before the row source is fetched, so a closed report
    // fails with NotOpen before any connection is attempted.
    ReportRunner runner(def(), m_selection);
    return runner.run(rowSource());
}
