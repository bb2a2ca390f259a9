// The layering rule: a source of a core library (src/*/core) or of the data layer (src/data,
// but not src/data/ui) includes no header of Qt's Gui, Widgets, PrintSupport or Svg modules and
// does not call the UI services (Ui(), ShowMessage, ReportError, UiServices) nor a window's
// presenters of errors (PresentError, ReportItemError, ReportFailure): it reports by
// throwing, and the window that started the work asks and shows. app_core declares the UI
// services, so only the header rule applies to it.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <gtest/gtest.h>

namespace
{

// Sources that break the rule today and are being mended. An entry that keeps to the rule
// fails the test too, so the list only shrinks; it is meant to be empty.
const QStringList Allowed = {};

QString sourceDir()
{
    return qEnvironmentVariable("CALIDORA_SOURCE_DIR");
}

// Names of the headers of the UI modules: "QtGui", "QColor", "QWidget", ...
QSet<QString> uiHeaders()
{
    QSet<QString> names;
    for (const QString &dir : QStringLiteral(CALIDORA_UI_HEADER_DIRS).split('|')) {
        names.insert(QDir(dir).dirName());
        for (const QString &name : QDir(dir).entryList({ "Q*" }, QDir::Files))
            names.insert(name);
    }
    return names;
}

// The core and data sources, relative to the source folder.
QStringList layeredSources()
{
    QStringList sources;
    const QDir root(sourceDir());
    QDirIterator it(
        root.filePath("src"), { "*.h", "*.cpp" }, QDir::Files, QDirIterator::Subdirectories);
    static const QRegularExpression layered("^src/(\\w+/core|data)/");
    while (it.hasNext()) {
        const QString path = root.relativeFilePath(it.next());
        if (layered.match(path).hasMatch() && !path.startsWith("src/data/ui/"))
            sources.append(path);
    }
    sources.sort();
    return sources;
}

// What in text breaks the rule, one line per finding.
QStringList breaches(const QString &path, const QString &text, const QSet<QString> &headers)
{
    static const QRegularExpression include(
        "^\\s*#\\s*include\\s*<(?:Qt\\w+/)?(Q\\w*)>", QRegularExpression::MultilineOption);
    // ReportError( as a call, not the report engine's exception of the same name.
    static const QRegularExpression call(
        "(?<![\\w:.>])(?<!throw )"
        "(Ui\\(\\)|ShowMessage\\(|ReportError\\((?!Q?String text)|UiServices\\b"
        "|PresentError\\(|ReportItemError\\(|ReportFailure\\()");
    QStringList found;
    for (const QRegularExpressionMatch &m : include.globalMatch(text))
        if (headers.contains(m.captured(1)))
            found.append("includes <" + m.captured(1) + ">");
    if (!path.startsWith("src/app/core/"))
        for (const QRegularExpressionMatch &m : call.globalMatch(text))
            found.append("calls " + m.captured(1));
    return found;
}

} // namespace

TEST(Layering, CoreAndDataSourcesDoNotReachTheUi)
{
    const QSet<QString> headers = uiHeaders();
    ASSERT_TRUE(headers.contains("QWidget") && headers.contains("QColor")
        && headers.contains("QPainter") && headers.contains("QtWidgets"));
    const QStringList sources = layeredSources();
    ASSERT_GT(sources.size(), 50);
    for (const QString &path : sources) {
        QFile file(QDir(sourceDir()).filePath(path));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        const QStringList found = breaches(path, QString::fromUtf8(file.readAll()), headers);
        if (Allowed.contains(path))
            EXPECT_FALSE(found.isEmpty())
                << path.toStdString() << " keeps to the rule now: take it off the list";
        else
            EXPECT_TRUE(found.isEmpty())
                << path.toStdString() << ": " << found.join("; ").toStdString();
    }
}

// The check itself: what counts as a breach and what does not.
TEST(Layering, WhatBreaksTheRule)
{
    const QSet<QString> headers = { "QtGui", "QColor", "QWidget" };
    const struct {
        const char *path;
        const char *text;
        int breaches;
    } cases[] = {
        { "src/data/x.cpp", "#include <QColor>\n", 1 },
        { "src/data/x.cpp", "  #  include <QtGui/QColor>\n", 1 },
        { "src/data/x.cpp", "#include <QtGui>\n", 1 },
        { "src/data/x.cpp", "#include <QString>\n#include \"QColorRules.h\"\n", 0 },
        { "src/items/core/x.cpp", "if (Ui().colour(1)) {}\n", 1 },
        { "src/items/core/x.cpp", "return ShowMessage(p, m, 0, t, 1);\n", 1 },
        { "src/items/core/x.cpp", "    ReportError(procedure, error);\n", 1 },
        { "src/items/core/x.cpp", "class Foo : public UiServices\n", 1 },
        { "src/items/core/x.cpp", "PresentError(AuditedChange::describe(p, e));\n", 1 },
        { "src/security/core/x.cpp", "    ReportFailure(QStringLiteral(\"x\"), e);\n", 1 },
        { "src/items/core/x.cpp", "ReportItemError(procedure, error);\n", 1 },
        { "src/items/core/x.cpp", "dates.messages.append(AuditedChange::describe(p, e));\n", 0 },
        { "src/items/core/x.cpp", "void frm::ShowMessageBox(); x.ShowMessage(1);\n", 0 },
        { "src/reports/core/x.cpp", "throw ReportError(QStringLiteral(\"bad\"), 3);\n", 0 },
        { "src/reports/core/x.h", "    ReportError(QString text, long code)\n", 0 },
        { "src/app/core/x.cpp", "return Ui().showMessage(report);\n", 0 },
        { "src/app/core/x.cpp", "#include <QWidget>\n", 1 },
    };
    for (const auto &c : cases)
        EXPECT_EQ(breaches(c.path, QString::fromUtf8(c.text), headers).size(), c.breaches)
            << c.path << ": " << c.text;
}
