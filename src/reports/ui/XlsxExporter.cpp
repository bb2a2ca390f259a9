/*
 * Writes report content into a one-sheet Excel workbook through libxlsxwriter. There is one column
 * for each left edge from ContentLines::columnEdges, each at least 30 points wide. Rows come from
 * walking the export bands and their lines in order, and each cell goes to the column of its
 * object's left edge. The Workbook wrapper owns the library handle and creates plain and bold text
 * and date formats up front. It also collects page breaks and turns a failure to create or close
 * the workbook into a ReportError. The breaks must be finished before close, because the file is
 * written on close.
 */
#include "XlsxExporter.h"

#include "ContentLines.h"
#include "ReportError.h"
#include "ShortDate.h"

#include <QFile>
#include <xlsxwriter.h>

namespace
{

// The user's short date (ShortDateFormat) as an Excel number format: day, month and year
// letters carried over, every other character written as itself, so that Excel shows the
// dates as the program does whatever the reader's own date separator.
QByteArray excelDateFormat(const QString &qtFormat)
{
    // Single quotes toggle a literal run and are not copied. Outside quotes, d, y and M become d,
    // y and m; every other character, quoted or not, is escaped with a backslash. So dd.MM.yyyy
    // becomes dd\.mm\.yyyy.
    QString code;
    bool quoted = false;
    for (const QChar c : qtFormat) {
        if (c == u'\'') {
            quoted = !quoted;
        } else if (!quoted && (c == u'd' || c == u'y')) {
            code += c;
        } else if (!quoted && c == u'M') {
            code += u'm';
        } else {
            code += u'\\';
            code += c;
        }
    }
    return code.toUtf8();
}

// The workbook being written, with its formats.
class Workbook
{
public:
    explicit Workbook(const QString &path)
        : m_path(path)
    {
        // QFile::encodeName gives the path in the file system's encoding for the C library.
        m_book = workbook_new(QFile::encodeName(path).constData());
        if (!m_book)
            fail(QStringLiteral("it could not be created"));
        m_sheet = workbook_add_worksheet(m_book, "Report");
        const QByteArray dateFormat = excelDateFormat(ShortDateFormat());
        // In each format pair, index 0 is plain and index 1 is bold, so a cell's bold flag indexes
        // the pair directly.
        for (int bold = 0; bold < 2; ++bold) {
            m_text[bold] = workbook_add_format(m_book);
            m_date[bold] = workbook_add_format(m_book);
            format_set_num_format(m_date[bold], dateFormat.constData());
            if (bold) {
                format_set_bold(m_text[bold]);
                format_set_bold(m_date[bold]);
            }
            format_set_text_wrap(m_text[bold]);
        }
    }
    ~Workbook()
    {
        // A workbook that close() did not finish, as when an exception leaves write early, is
        // closed here. close() clears m_book, so the workbook is not closed twice.
        if (m_book)
            workbook_close(m_book);
    }

    void close()
    {
        const lxw_error error = workbook_close(m_book);
        m_book = nullptr;
        if (error != LXW_NO_ERROR)
            fail(QString::fromUtf8(lxw_strerror(error)));
    }

    void setColumnWidth(int column, double points)
    {
        // Excel column widths are in character units, and the points are divided by 5.5 to get
        // them: a 110-point column gets width 20.
        worksheet_set_column(m_sheet, column, column, points / 5.5, nullptr);
    }

    void write(int row, int column, const ContentCell &cell)
    {
        const int bold = cell.object->font.bold ? 1 : 0;
        const FormulaValue &v = cell.value;
        // A number is written as a number unless its object is a Text object, in which case it
        // goes on to the date or text branch. Empty text leaves the cell blank.
        if (v.type() == FormulaValue::Type::Number
            && cell.object->kind != ReportObject::Kind::Text) {
            worksheet_write_number(m_sheet, row, column, v.toNumber(), m_text[bold]);
        } else if (v.isDateLike()) {
            const QDateTime t = v.toDateTime();
            lxw_datetime when = { t.date().year(), t.date().month(), t.date().day(),
                t.time().hour(), t.time().minute(), double(t.time().second()) };
            worksheet_write_datetime(m_sheet, row, column, &when, m_date[bold]);
        } else if (!cell.text.isEmpty()) {
            QString text = cell.text;
            // Windows and old Mac line ends become \n, which Excel uses for a line break within a
            // cell.
            text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(u'\r', u'\n');
            worksheet_write_string(m_sheet, row, column, text.toUtf8().constData(), m_text[bold]);
        }
    }

    // The stored break is the row after the given one, which is the first row of the next page.
    void pageBreakAfter(int row) { m_breaks.push_back(lxw_row_t(row + 1)); }
    void finishBreaks()
    {
        if (m_breaks.empty())
            return;
        // libxlsxwriter reads the break list up to a closing 0.
        m_breaks.push_back(0);
        worksheet_set_h_pagebreaks(m_sheet, m_breaks.data());
    }

private:
    [[noreturn]] void fail(const QString &reason) const
    {
        throw ReportError(
            QStringLiteral("The report could not be written to %1: %2").arg(m_path, reason),
            ReportError::ExportFailed);
    }

    QString m_path;
    lxw_workbook *m_book = nullptr;
    lxw_worksheet *m_sheet = nullptr;
    lxw_format *m_text[2] = {};
    lxw_format *m_date[2] = {};
    std::vector<lxw_row_t> m_breaks;
};

} // namespace

void XlsxExporter::write(const ReportContent &content, const QString &path)
{
    const QList<double> edges = ContentLines::columnEdges(content);
    Workbook book(path);
    for (int c = 0; c < edges.size(); ++c) {
        const double next
            = c + 1 < edges.size() ? edges[c + 1] : content.definition.page.contentWidth();
        book.setColumnWidth(c, std::max(30.0, next - edges[c]));
    }
    int row = 0;
    for (const ContentLines::Entry &entry : ContentLines::exportBands(content)) {
        for (const ContentLine &line : ContentLines::linesOf(content, *entry.band)) {
            for (const ContentCell &cell : line)
                book.write(row, int(edges.indexOf(cell.object->rect.left())), cell);
            ++row;
        }
        // A break needs a row before it, so a page end before any row is written is dropped.
        if (entry.newPageAfter && row > 0)
            book.pageBreakAfter(row - 1);
    }
    book.finishBreaks();
    book.close();
}
