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

int twips(double points)
{
    return qRound(points * 20);
}

const char contentTypes[] = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">
<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>
<Default Extension="xml" ContentType="application/xml"/>
<Override PartName="/word/document.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/>
</Types>
)";

const char packageRels[] = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="word/document.xml"/>
</Relationships>
)";

// Writes the paragraphs of the document body.
class BodyWriter
{
public:
    explicit BodyWriter(QXmlStreamWriter &xml)
        : m_xml(xml)
    {
    }

    void paragraph(const ContentLine &line)
    {
        m_xml.writeStartElement(wordNs, QStringLiteral("p"));
        m_xml.writeStartElement(wordNs, QStringLiteral("pPr"));
        tabStops(line);
        m_xml.writeEmptyElement(wordNs, QStringLiteral("spacing"));
        m_xml.writeAttribute(wordNs, QStringLiteral("after"), QStringLiteral("0"));
        m_xml.writeEndElement();
        for (const ContentCell &cell : line) {
            tab();
            run(cell);
        }
        m_xml.writeEndElement();
    }

    void pageBreak()
    {
        m_xml.writeStartElement(wordNs, QStringLiteral("p"));
        m_xml.writeStartElement(wordNs, QStringLiteral("r"));
        m_xml.writeEmptyElement(wordNs, QStringLiteral("br"));
        m_xml.writeAttribute(wordNs, QStringLiteral("type"), QStringLiteral("page"));
        m_xml.writeEndElement();
        m_xml.writeEndElement();
    }

private:
    void tabStops(const ContentLine &line)
    {
        m_xml.writeStartElement(wordNs, QStringLiteral("tabs"));
        for (const ContentCell &cell : line) {
            const bool right = cell.object->align == ReportObject::Align::Right;
            m_xml.writeEmptyElement(wordNs, QStringLiteral("tab"));
            m_xml.writeAttribute(wordNs, QStringLiteral("val"),
                right ? QStringLiteral("right") : QStringLiteral("left"));
            m_xml.writeAttribute(wordNs, QStringLiteral("pos"),
                QString::number(
                    twips(right ? cell.object->rect.right() : cell.object->rect.left())));
        }
        m_xml.writeEndElement();
    }

    void tab()
    {
        m_xml.writeStartElement(wordNs, QStringLiteral("r"));
        m_xml.writeEmptyElement(wordNs, QStringLiteral("tab"));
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
            if (i > 0)
                m_xml.writeEmptyElement(wordNs, QStringLiteral("br"));
            m_xml.writeStartElement(wordNs, QStringLiteral("t"));
            m_xml.writeAttribute(QStringLiteral("xml:space"), QStringLiteral("preserve"));
            m_xml.writeCharacters(parts[i]);
            m_xml.writeEndElement();
        }
        m_xml.writeEndElement();
    }

    QXmlStreamWriter &m_xml;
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
    BodyWriter body(xml);
    for (const ContentLines::Entry &entry : ContentLines::exportBands(content)) {
        for (const ContentLine &line : ContentLines::linesOf(content, *entry.band))
            body.paragraph(line);
        if (entry.newPageAfter)
            body.pageBreak();
    }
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
    QString error;
    if (!zip.write(path, &error))
        throw ReportError(
            QStringLiteral("The report could not be written to %1: %2").arg(path, error),
            ReportError::ExportFailed);
}
