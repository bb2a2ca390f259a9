#pragma once

#include "Formula.h"

#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <array>

// The parts of a report as its ".rpt" file describes them (see docs/report-format.md).
// Lengths are in points (1/72 inch), measured from the top left of the section or page.

struct ReportFont {
    QString family = QStringLiteral("Sans Serif");
    double pointSize = 9;
    bool bold = false;
    bool italic = false;
    bool underline = false;
};

struct ReportObject {
    enum class Kind { Text, Field, Special, Summary, Line, Box, Picture, QrCode };
    enum class Align { Left, Center, Right };

    Kind kind = Kind::Text;
    QRectF rect; // Line: from the top left to the bottom right corner
    QString text; // Text: the text; Field and Summary: the formula shown or summed
                  // ("{Table.Field}", "{@Name}" or any formula); Picture: the file;
                  // QrCode: the formula whose text the symbol carries
    QString function; // Special: PageNumber, PageCount, PageNofM, PrintDate, PrintTime,
                      // RecordNumber, GroupName; Summary: Count or Sum
    ReportFont font;
    Align align = Align::Left;
    bool canGrow = false;
    bool wrap = false; // wraps within its box and cuts at the box's bottom; never grows
    int decimals = -1; // numbers: digits after the point; -1 whole numbers plain
    double lineWidth = 1;
    QString colour = QStringLiteral("#000000");
    QString fill; // Box: fill colour, empty for none

    bool isFieldObject() const { return kind == Kind::Field || kind == Kind::Summary; }
    // Objects whose value comes from a formula of the report.
    bool hasSource() const { return isFieldObject() || kind == Kind::QrCode; }
};

struct ReportSection {
    QString name; // e.g. "PHa", or the area's name when it has one section
    double height = 0;
    bool hidden = false;
    QList<ReportObject> objects;
};

struct ReportArea {
    QString name; // RH, PH, GH, GH2, GH3, D, GF3, GF2, GF, RF, PF
    bool hidden = false;
    bool newPageAfter = false;
    QList<ReportSection> sections;
};

struct ReportGroup {
    QString field; // the formula grouped on; empty when the group is not in use
    bool descending = false;
};

struct ReportSort {
    QString field; // "{Table.Field}" or "{@Name}"
    bool descending = false;
};

struct ReportLink {
    enum class Type { Inner, LeftOuter };
    FieldName from;
    FieldName to;
    Type type = Type::Inner;
};

struct FormulaField {
    QString name; // without braces and "@"
    QString text;
};

struct PageSetup {
    QSizeF size { 612, 792 }; // US Letter
    bool landscape = false;
    double marginLeft = 36, marginTop = 36, marginRight = 36, marginBottom = 36;

    QSizeF pageSize() const { return landscape ? size.transposed() : size; }
    double contentWidth() const { return pageSize().width() - marginLeft - marginRight; }
};

struct ReportDefinition {
    // The areas in the order they are laid out.
    static const QStringList &areaOrder();

    QString title;
    QString comments;
    PageSetup page;
    QStringList tables;
    QList<ReportLink> links;
    QList<FormulaField> formulas;
    QList<ReportSort> sorts;
    std::array<ReportGroup, 3> groups;
    QList<ReportArea> areas; // every name of areaOrder(), in that order

    ReportArea *area(const QString &name);
    const ReportArea *area(const QString &name) const;
    FormulaField *formula(const QString &name);
    const FormulaField *formula(const QString &name) const;
    // The group level (1 to 3) of a group area name ("GH", "GF2"...), 0 for other areas.
    static int groupLevel(const QString &areaName);
    // Names of the header and footer areas of a group level.
    static QString headerArea(int level);
    static QString footerArea(int level);
};
