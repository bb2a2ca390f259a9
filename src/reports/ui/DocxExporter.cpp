/*
 * Writes report content as a minimal Word package. `write` zips three parts: the fixed
 * content-types and relationships texts, and the XML built by `documentXml`. `documentXml` streams
 * the body through BodyWriter, which turns each content line into a row of a fixed-layout table
 * whose grid columns are the report's object left edges. BodyWriter closes the table at each page
 * break. The section properties, with page size and margins, come last. All measures go from
 * points to twips.
 */
#include "DocxExporter.h"

#include "ContentLines.h"
#include "ReportError.h"

#include "ZipWriter.h"
#include <QRegularExpression>
#include <QXmlStreamWriter>

namespace
{

const QString wordNs
    = QStringLiteral("http://schemas.openxmlformats.org/wordprocessingml/2006/main");

// A point is 20 twips, so 10.5 points gives 210.
int twips(double points)
{
    return qRound(points * 20);
}

// Declares the content types of the package's parts. `write` stores it as [Content_Types].xml.
const char contentTypes[] = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">
<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>
<Default Extension="xml" ContentType="application/xml"/>
<Override PartName="/word/document.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/>
</Types>
)";

// Points the package at word/document.xml as its main document.
const char packageRels[] = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="word/document.xml"/>
</Relationships>
)";

// Writes the document body: the report's lines as the rows of a Word table whose columns are
// the left edges of the report's objects; each object spans the columns up to the next object
// of its line. A new page ends one table and starts the next.
class BodyWriter
{
public:
    // `edges` are the column left edges in points. `width` is the printable width, where the last
    // grid column ends.
    BodyWriter(QXmlStreamWriter &xml, const QList<double> &edges, double width)
        : m_xml(xml)
        , m_edges(edges)
        , m_width(width)
    {
    }

    void row(const ContentLine &line)
    {
        // An empty line writes no row, so it adds no space to the document.
        if (line.isEmpty())
            return;
        // A table opens only with its first row, so a page break with nothing after it leaves no
        // empty table.
        if (!m_inTable)
            startTable();
        m_xml.writeStartElement(wordNs, QStringLiteral("tr"));
        const int first = column(line.first());
        // A filler cell spans the columns before the first object. With the first object at edge
        // index 2, the filler spans 2 columns.
        if (first > 0)
            cell(nullptr, first);
        for (int i = 0; i < line.size(); ++i) {
            // Each cell spans up to the next cell's column, and the last cell spans to the end of
            // the grid. With 5 edges and cells at columns 1 and 3, both span 2. The minimum of 1
            // covers two cells in one column.
            const int next = i + 1 < line.size() ? column(line.at(i + 1)) : int(m_edges.size());
            cell(&line.at(i), std::max(1, next - column(line.at(i))));
        }
        m_xml.writeEndElement();
    }

    void pageBreak()
    {
        // Any open table is closed before the break paragraph. The next row opens a new table with
        // the same grid.
        endTable();
        m_xml.writeStartElement(wordNs, QStringLiteral("p"));
        m_xml.writeStartElement(wordNs, QStringLiteral("r"));
        m_xml.writeEmptyElement(wordNs, QStringLiteral("br"));
        m_xml.writeAttribute(wordNs, QStringLiteral("type"), QStringLiteral("page"));
        m_xml.writeEndElement();
        m_xml.writeEndElement();
    }

    void endTable()
    {
        // `documentXml` calls this at the end whether or not a table is open.
        if (!m_inTable)
            return;
        m_xml.writeEndElement();
        m_inTable = false;
        // Word needs a paragraph between a table and what follows it.
        m_xml.writeEmptyElement(wordNs, QStringLiteral("p"));
    }

private:
    int column(const ContentCell &cell) const
    {
        // A cell whose edge is not among the columns is placed in column 0.
        return std::max(0, int(m_edges.indexOf(cell.object->rect.left())));
    }

    void startTable()
    {
        // The table width is given in twips ("dxa"), and the fixed layout makes Word keep the grid
        // widths rather than fit them to the text.
        m_inTable = true;
        m_xml.writeStartElement(wordNs, QStringLiteral("tbl"));
        m_xml.writeStartElement(wordNs, QStringLiteral("tblPr"));
        m_xml.writeEmptyElement(wordNs, QStringLiteral("tblW"));
        m_xml.writeAttribute(wordNs, QStringLiteral("w"), QString::number(twips(m_width)));
        m_xml.writeAttribute(wordNs, QStringLiteral("type"), QStringLiteral("dxa"));
        m_xml.writeEmptyElement(wordNs, QStringLiteral("tblLayout"));
        m_xml.writeAttribute(wordNs, QStringLiteral("type"), QStringLiteral("fixed"));
        m_xml.writeEndElement();
        m_xml.writeStartElement(wordNs, QStringLiteral("tblGrid"));
        for (int i = 0; i < m_edges.size(); ++i) {
            // Each grid column runs to the next edge, and the last one to the printable width,
            // with at least 1 twip. Edges at 0 and 72 with width 500 give 1440 and 8560 twips.
            const double right = i + 1 < m_edges.size() ? m_edges.at(i + 1) : m_width;
            m_xml.writeEmptyElement(wordNs, QStringLiteral("gridCol"));
            m_xml.writeAttribute(wordNs, QStringLiteral("w"),
                QString::number(std::max(1, twips(right - m_edges.at(i)))));
        }
        m_xml.writeEndElement();
    }

    void cell(const ContentCell *content, int span)
    {
        m_xml.writeStartElement(wordNs, QStringLiteral("tc"));
        // gridSpan is written only for cells wider than one column.
        if (span > 1) {
            m_xml.writeStartElement(wordNs, QStringLiteral("tcPr"));
            m_xml.writeEmptyElement(wordNs, QStringLiteral("gridSpan"));
            m_xml.writeAttribute(wordNs, QStringLiteral("val"), QString::number(span));
            m_xml.writeEndElement();
        }
        // Every cell gets a paragraph, the filler cell included, since a Word table cell must hold
        // one.
        m_xml.writeStartElement(wordNs, QStringLiteral("p"));
        m_xml.writeStartElement(wordNs, QStringLiteral("pPr"));
        // Zero spacing after the paragraph keeps rows as tight as the report's lines.
        m_xml.writeEmptyElement(wordNs, QStringLiteral("spacing"));
        m_xml.writeAttribute(wordNs, QStringLiteral("after"), QStringLiteral("0"));
        // Left is Word's default, so only right and centre alignments are written.
        if (content && content->object->align != ReportObject::Align::Left) {
            m_xml.writeEmptyElement(wordNs, QStringLiteral("jc"));
            m_xml.writeAttribute(wordNs, QStringLiteral("val"),
                content->object->align == ReportObject::Align::Right ? QStringLiteral("right")
                                                                     : QStringLiteral("center"));
        }
        m_xml.writeEndElement();
        if (content)
            run(*content);
        m_xml.writeEndElement();
        m_xml.writeEndElement();
    }

    void run(const ContentCell &cell)
    {
        static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
        const ReportFont &font = cell.object->font;
        m_xml.writeStartElement(wordNs, QStringLiteral("r"));
        m_xml.writeStartElement(wordNs, QStringLiteral("rPr"));
        m_xml.writeEmptyElement(wordNs, QStringLiteral("rFonts"));
        m_xml.writeAttribute(wordNs, QStringLiteral("ascii"), font.family);
        m_xml.writeAttribute(wordNs, QStringLiteral("hAnsi"), font.family);
        if (font.bold)
            m_xml.writeEmptyElement(wordNs, QStringLiteral("b"));
        if (font.italic)
            m_xml.writeEmptyElement(wordNs, QStringLiteral("i"));
        if (font.underline) {
            m_xml.writeEmptyElement(wordNs, QStringLiteral("u"));
            m_xml.writeAttribute(wordNs, QStringLiteral("val"), QStringLiteral("single"));
        }
        m_xml.writeEmptyElement(wordNs, QStringLiteral("sz"));
        m_xml.writeAttribute(
            wordNs, QStringLiteral("val"), QString::number(qRound(font.pointSize * 2)));
        m_xml.writeEndElement();
        const QStringList parts = cell.text.split(lineBreak);
        for (int i = 0; i < parts.size(); ++i) {
            // Each line break becomes a br inside the same run, keeping multi-line text in its
            // cell.
            if (i > 0)
                m_xml.writeEmptyElement(wordNs, QStringLiteral("br"));
            m_xml.writeStartElement(wordNs, QStringLiteral("t"));
            // Keeps leading and trailing blanks, which Word would otherwise drop.
            m_xml.writeAttribute(QStringLiteral("xml:space"), QStringLiteral("preserve"));
            m_xml.writeCharacters(parts[i]);
            m_xml.writeEndElement();
        }
        m_xml.writeEndElement();
    }

    QXmlStreamWriter &m_xml;
    QList<double> m_edges;
    double m_width;
    bool m_inTable = false;
};

void sectionProperties(QXmlStreamWriter &xml, const PageSetup &page)
{
    xml.writeStartElement(wordNs, QStringLiteral("sectPr"));
    xml.writeEmptyElement(wordNs, QStringLiteral("pgSz"));
    xml.writeAttribute(
        wordNs, QStringLiteral("w"), QString::number(twips(page.pageSize().width())));
    xml.writeAttribute(
        wordNs, QStringLiteral("h"), QString::number(twips(page.pageSize().height())));
    if (page.landscape)
        xml.writeAttribute(wordNs, QStringLiteral("orient"), QStringLiteral("landscape"));
    xml.writeEmptyElement(wordNs, QStringLiteral("pgMar"));
    xml.writeAttribute(wordNs, QStringLiteral("top"), QString::number(twips(page.marginTop)));
    xml.writeAttribute(wordNs, QStringLiteral("right"), QString::number(twips(page.marginRight)));
    xml.writeAttribute(wordNs, QStringLiteral("bottom"), QString::number(twips(page.marginBottom)));
    xml.writeAttribute(wordNs, QStringLiteral("left"), QString::number(twips(page.marginLeft)));
    xml.writeEndElement();
}

} // namespace

QByteArray DocxExporter::documentXml(const ReportContent &content)
{
    QByteArray out;
    QXmlStreamWriter xml(&out);
    xml.writeStartDocument(QStringLiteral("1.0"), true);
    xml.writeNamespace(wordNs, QStringLiteral("w"));
    xml.writeStartElement(wordNs, QStringLiteral("document"));
    xml.writeStartElement(wordNs, QStringLiteral("body"));
    const PageSetup &page = content.definition.page;
    // The printable width is the page width less the left and right margins.
    const double width = page.pageSize().width() - page.marginLeft - page.marginRight;
    BodyWriter body(xml, ContentLines::columnEdges(content), width);
    for (const ContentLines::Entry &entry : ContentLines::exportBands(content)) {
        for (const ContentLine &line : ContentLines::linesOf(content, *entry.band))
            body.row(line);
        if (entry.newPageAfter)
            body.pageBreak();
    }
    // Closes the last table, which is still open when the final band ends without a page break.
    body.endTable();
    // The section properties come last in the body and apply to the whole document.
    sectionProperties(xml, content.definition.page);
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
    return out;
}

void DocxExporter::write(const ReportContent &content, const QString &path)
{
    ZipWriter zip;
    zip.add(QStringLiteral("[Content_Types].xml"), contentTypes);
    zip.add(QStringLiteral("_rels/.rels"), packageRels);
    zip.add(QStringLiteral("word/document.xml"), documentXml(content));
    // The zip writer's message is passed on inside the ReportError.
    QString error;
    if (!zip.write(path, &error))
        throw ReportError(
            QStringLiteral("The report could not be written to %1: %2").arg(path, error),
            ReportError::ExportFailed);
}
