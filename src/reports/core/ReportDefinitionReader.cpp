/*
 * Parses a report file's XML into a ReportDefinition, failing on the first element or attribute it
 * cannot accept. read() opens the file and prefixes errors with its path; readText() checks the
 * <report> root, then readReport() walks the top-level elements and hands each to a reader that
 * consumes it up to its end tag. The number(), flag() and attribute() helpers read attributes of
 * the element currently under the stream, and any problem goes through fail(), which throws
 * InvalidFile with the stream's line and column, so no partial definition is ever returned.
 */
#include "ReportDefinitionReader.h"

#include "ReportError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>

ReportDefinition ReportDefinitionReader::read(const QString &path)
{
    QFile file(path);
    // A directory or an unreadable path gives FileNotFound rather than InvalidFile.
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        throw ReportError(QStringLiteral("The report file %1 could not be opened.").arg(path),
            ReportError::FileNotFound);
    try {
        // The file's folder is passed along so picture paths can be resolved relative to the
        // report file.
        return readText(file.readAll(), QFileInfo(path).absolutePath());
    } catch (const ReportError &e) {
        // The code is kept and only the path is prefixed, so callers can still tell error kinds
        // apart.
        throw ReportError(path + QStringLiteral(": ") + e.text(), e.code());
    }
}

ReportDefinition ReportDefinitionReader::readText(const QByteArray &xml, const QString &folder)
{
    QXmlStreamReader stream(xml);
    ReportDefinitionReader reader(stream, folder);
    // A document with no start element or another root fails before any of its contents are read.
    if (!stream.readNextStartElement() || stream.name() != u"report")
        reader.fail(QStringLiteral("the file is not a report (its root element must be <report>)"));
    return reader.readReport();
}

void ReportDefinitionReader::fail(const QString &message) const
{
    // Positions come from the stream at the time of failure, so they point at or just past the
    // offending element.
    throw ReportError(QStringLiteral("line %1, column %2: %3")
                          .arg(m_xml.lineNumber())
                          .arg(m_xml.columnNumber())
                          .arg(message),
        ReportError::InvalidFile);
}

QString ReportDefinitionReader::attribute(const char *name) const
{
    // An attribute that is absent reads as an empty string, and every caller treats empty the same
    // as absent.
    return m_xml.attributes().value(QLatin1String(name)).toString();
}

namespace
{
// Sizes and places on a page, in points, and how far an object may lie outside it.
constexpr double MaxExtent = 100000;
} // namespace

double ReportDefinitionReader::number(const char *name, double defaultValue, double min, double max)
{
    const QString text = attribute(name);
    // An attribute that is present but empty also takes the default.
    if (text.isEmpty())
        return defaultValue;
    return numberText(QStringLiteral("attribute %1").arg(QLatin1String(name)), text, min, max);
}

double ReportDefinitionReader::numberText(
    const QString &what, const QString &text, double min, double max)
{
    bool ok = false;
    // Text that does not parse as a whole number fails here; "12abc", for example, gives ok false.
    const double value = text.toDouble(&ok);
    if (!ok)
        fail(QStringLiteral("%1 must be a number, not \"%2\"").arg(what, text));
    // Written so that NaN fails too.
    if (!(value >= min && value <= max))
        fail(QStringLiteral("%1 must be a number from %2 to %3, not \"%4\"")
                 .arg(what)
                 .arg(min)
                 .arg(max)
                 .arg(text));
    return value;
}

bool ReportDefinitionReader::flag(const char *name, bool defaultValue)
{
    // Values are compared after lowercasing, so "TRUE", "Yes" and "1" are all true.
    const QString text = attribute(name).toLower();
    if (text.isEmpty())
        return defaultValue;
    if (text == u"true" || text == u"1" || text == u"yes")
        return true;
    if (text == u"false" || text == u"0" || text == u"no")
        return false;
    fail(QStringLiteral("attribute %1 must be true or false").arg(QLatin1String(name)));
}

FieldName ReportDefinitionReader::fieldAttribute(const char *name)
{
    // The whole attribute must parse as a field name; an absent attribute is empty and so fails
    // too.
    const auto field = FieldName::fromText(attribute(name));
    if (!field)
        fail(QStringLiteral("attribute %1 must name a field as {Table.Field}")
                 .arg(QLatin1String(name)));
    return *field;
}

ReportDefinition ReportDefinitionReader::readReport()
{
    ReportDefinition report;
    // Every area exists before any <area> element is read, so readArea() only looks them up, and
    // areas the file omits stay empty and visible.
    for (const QString &name : ReportDefinition::areaOrder())
        report.areas.append(ReportArea { name, false, false, {} });
    while (m_xml.readNextStartElement()) {
        const auto tag = m_xml.name();
        if (tag == u"title")
            report.title = m_xml.readElementText();
        else if (tag == u"comments")
            report.comments = m_xml.readElementText();
        else if (tag == u"page")
            readPage(report.page);
        else if (tag == u"tables")
            readTables(report);
        else if (tag == u"formulas")
            readFormulas(report);
        else if (tag == u"sort") {
            // The direction is case-sensitive: anything other than exactly "descending", including
            // an absent attribute, means ascending. The field text is not checked here.
            report.sorts.append(
                ReportSort { attribute("field"), attribute("direction") == u"descending" });
            m_xml.skipCurrentElement();
        } else if (tag == u"group")
            readGroup(report);
        else if (tag == u"area")
            readArea(report);
        else
            fail(QStringLiteral("unknown element <%1>").arg(tag));
    }
    // readNextStartElement() also returns false on malformed XML, so this check is what tells a
    // syntax error apart from the normal end of the root.
    if (m_xml.hasError())
        fail(m_xml.errorString());
    return report;
}

void ReportDefinitionReader::readPage(PageSetup &page)
{
    const QString size = attribute("size").toLower();
    // The named size only changes the default; explicit width and height attributes still override
    // it. Any other or absent size keeps US Letter.
    if (size == u"a4")
        page.size = QSizeF(595, 842);
    else if (size == u"legal")
        page.size = QSizeF(612, 1008);
    page.size = QSizeF(number("width", page.size.width(), 1, MaxExtent),
        number("height", page.size.height(), 1, MaxExtent));
    // Anything other than exactly "landscape" means portrait; the stored size stays upright and
    // pageSize() swaps it.
    page.landscape = attribute("orientation") == u"landscape";
    const QStringList margins = attribute("margins").split(u' ', Qt::SkipEmptyParts);
    // Either no margins or exactly four: "10 10" fails, while an absent attribute keeps the
    // 36-point defaults.
    if (!margins.isEmpty() && margins.size() != 4)
        fail(QStringLiteral("margins must be four numbers: left top right bottom"));
    if (margins.size() == 4) {
        const QString what = QStringLiteral("each margin");
        page.marginLeft = numberText(what, margins[0], 0, MaxExtent);
        page.marginTop = numberText(what, margins[1], 0, MaxExtent);
        page.marginRight = numberText(what, margins[2], 0, MaxExtent);
        page.marginBottom = numberText(what, margins[3], 0, MaxExtent);
    }
    // For example, a 612-point-wide page with left and right margins of 300 and 312 leaves a
    // content width of 0 and fails. The test uses the oriented page size.
    if (page.contentWidth() <= 0 || page.pageSize().height() <= page.marginTop + page.marginBottom)
        fail(QStringLiteral("the margins leave no room on the page"));
    m_xml.skipCurrentElement();
}

void ReportDefinitionReader::readTables(ReportDefinition &report)
{
    while (m_xml.readNextStartElement()) {
        if (m_xml.name() == u"table") {
            const QString name = attribute("name");
            // A name made only of spaces fails, but the name is stored untrimmed and duplicates
            // are accepted.
            if (name.trimmed().isEmpty())
                fail(QStringLiteral("a table needs a name"));
            report.tables.append(name);
        } else if (m_xml.name() == u"link") {
            // Both ends must be "{Table.Field}"; the type defaults to inner when absent.
            ReportLink link { fieldAttribute("from"), fieldAttribute("to"),
                ReportLink::Type::Inner };
            const QString type = attribute("type").toLower();
            if (type == u"leftouter")
                link.type = ReportLink::Type::LeftOuter;
            else if (!type.isEmpty() && type != u"inner")
                fail(QStringLiteral("a link's type is inner or leftouter"));
            report.links.append(link);
        } else {
            fail(QStringLiteral("unknown element <%1> in <tables>").arg(m_xml.name()));
        }
        // Each <table> or <link> is skipped to its end tag, so any child elements are ignored.
        m_xml.skipCurrentElement();
    }
}

void ReportDefinitionReader::readFormulas(ReportDefinition &report)
{
    while (m_xml.readNextStartElement()) {
        // Only <formula> children are allowed; readElementText() below consumes each one up to its
        // end tag.
        if (m_xml.name() != u"formula")
            fail(QStringLiteral("unknown element <%1> in <formulas>").arg(m_xml.name()));
        const QString name = attribute("name");
        if (name.isEmpty())
            fail(QStringLiteral("a formula needs a name"));
        // XML keeps line ends as LF; formula texts carry CR LF as the program writes them.
        QString text = m_xml.readElementText();
        // An XML parser already turns CR LF into LF, so this replacement cannot produce a doubled
        // CR.
        text.replace(QLatin1String("\n"), QLatin1String("\r\n"));
        report.formulas.append(FormulaField { name, text });
    }
}

void ReportDefinitionReader::readGroup(ReportDefinition &report)
{
    const double level = number("level", 1, 1, 3);
    // The range check accepts 2.5, so the fraction is rejected separately; "2" sets groups[1].
    if (level != int(level))
        fail(QStringLiteral("a group's level is 1, 2 or 3"));
    // A repeated level replaces the earlier group, and an absent field leaves the group unused.
    report.groups[int(level) - 1]
        = ReportGroup { attribute("field"), attribute("direction") == u"descending" };
    m_xml.skipCurrentElement();
}

void ReportDefinitionReader::readArea(ReportDefinition &report)
{
    // The lookup ignores case, so "gf2" names the GF2 area.
    ReportArea *area = report.area(attribute("name"));
    if (!area)
        fail(QStringLiteral("unknown area \"%1\"").arg(attribute("name")));
    // A second <area> with the same name overwrites these flags and appends further sections to
    // the same area.
    area->hidden = flag("hidden");
    area->newPageAfter = flag("newPageAfter");
    while (m_xml.readNextStartElement()) {
        if (m_xml.name() != u"section")
            fail(QStringLiteral("unknown element <%1> in <area>").arg(m_xml.name()));
        ReportSection section = readSection();
        // An unnamed section takes its area's name, which is what lets setSectionHidden() find
        // single sections by the area name.
        if (section.name.isEmpty())
            section.name = area->name;
        area->sections.append(section);
    }
}

ReportSection ReportDefinitionReader::readSection()
{
    ReportSection section;
    section.name = attribute("name");
    section.height = number("height", 0, 0, MaxExtent);
    section.hidden = flag("hidden");
    while (m_xml.readNextStartElement())
        section.objects.append(readObject());
    return section;
}

ReportObject ReportDefinitionReader::readObject()
{
    static const QHash<QString, ReportObject::Kind> kinds = {
        { QStringLiteral("text"), ReportObject::Kind::Text },
        { QStringLiteral("field"), ReportObject::Kind::Field },
        { QStringLiteral("special"), ReportObject::Kind::Special },
        { QStringLiteral("summary"), ReportObject::Kind::Summary },
        { QStringLiteral("line"), ReportObject::Kind::Line },
        { QStringLiteral("box"), ReportObject::Kind::Box },
        { QStringLiteral("picture"), ReportObject::Kind::Picture },
        { QStringLiteral("qrcode"), ReportObject::Kind::QrCode },
    };
    const QString tag = m_xml.name().toString();
    if (!kinds.contains(tag))
        fail(QStringLiteral("unknown object <%1>").arg(tag));
    ReportObject object;
    object.kind = kinds.value(tag);
    // A line keeps its two end points as given, so the rect can have a negative width or height
    // when the second point lies left of or above the first.
    if (object.kind == ReportObject::Kind::Line)
        object.rect = QRectF(QPointF(coordinate("x1"), coordinate("y1")),
            QPointF(coordinate("x2"), coordinate("y2")));
    else
        object.rect = QRectF(coordinate("x"), coordinate("y"), number("width", 0, 0, MaxExtent),
            number("height", 0, 0, MaxExtent));
    readFont(object);
    object.canGrow = flag("canGrow");
    object.wrap = flag("wrap");
    object.decimals = int(number("decimals", -1, -1, 15));
    object.lineWidth = number("lineWidth", 1, 0, 1000);
    if (!attribute("colour").isEmpty())
        object.colour = attribute("colour");
    object.fill = attribute("fill");
    // Special fields name their kind with the "kind" attribute; every other object kind uses
    // "function".
    object.function = attribute(object.kind == ReportObject::Kind::Special ? "kind" : "function");
    checkFunction(object);
    if (object.hasSource()) {
        object.text = attribute("source");
        // Field and summary objects may have an empty source; only a QR code requires one.
        if (object.kind == ReportObject::Kind::QrCode && object.text.isEmpty())
            fail(QStringLiteral("a QR code needs a source"));
    } else if (object.kind == ReportObject::Kind::Picture)
        object.text = QDir(m_folder).filePath(attribute("file"));
    // Only text objects read their content; every other object skips to its end tag, ignoring any
    // text inside.
    if (object.kind == ReportObject::Kind::Text)
        object.text = m_xml.readElementText();
    else
        m_xml.skipCurrentElement();
    return object;
}

void ReportDefinitionReader::checkFunction(const ReportObject &object)
{
    static const QStringList specials = { QStringLiteral("PageNumber"), QStringLiteral("PageCount"),
        QStringLiteral("PageNofM"), QStringLiteral("PrintDate"), QStringLiteral("PrintTime"),
        QStringLiteral("RecordNumber"), QStringLiteral("GroupName") };
    static const QStringList summaries = { QStringLiteral("Count"), QStringLiteral("Sum") };
    // The comparison is case-sensitive, so "pagenumber" fails.
    if (object.kind == ReportObject::Kind::Special && !specials.contains(object.function))
        fail(QStringLiteral("a special field's kind is one of %1")
                 .arg(specials.join(QStringLiteral(", "))));
    if (object.kind == ReportObject::Kind::Summary && !summaries.contains(object.function))
        fail(QStringLiteral("a summary's function is Count or Sum"));
}

void ReportDefinitionReader::readFont(ReportObject &object)
{
    if (!attribute("font").isEmpty())
        object.font.family = attribute("font");
    // Without a size attribute the font keeps its 9-point default; sizes must be 1 to 1000.
    object.font.pointSize = number("size", object.font.pointSize, 1, 1000);
    object.font.bold = flag("bold");
    object.font.italic = flag("italic");
    object.font.underline = flag("underline");
    const QString align = attribute("align").toLower();
    // Alignment ignores case, and an absent value means left.
    if (align == u"center")
        object.align = ReportObject::Align::Center;
    else if (align == u"right")
        object.align = ReportObject::Align::Right;
    else if (!align.isEmpty() && align != u"left")
        fail(QStringLiteral("align is left, center or right"));
}

double ReportDefinitionReader::coordinate(const char *name)
{
    // Positions may be negative down to -MaxExtent, which lets objects lie partly outside their
    // section; an absent coordinate is 0.
    return number(name, 0, -MaxExtent, MaxExtent);
}
