// The printed item form and the memo print-out over a real demo data file: the sections the
// options and the controlled form switch, the options read when the form is shown, and a
// 255-character description and a 64 KB memo that wrap and continue on further pages without
// any text lying over other text. No print service: a CUPS address where nothing listens.
#include "LabelFixture.h"
#include "PdfText.h"

#include "ReportLayout.h"
#include "ReportOutput.h"
#include "ReportViewer.h"
#include "frmCDForm.h"
#include "frmPrintMemo.h"

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace
{

const bool noPrintService = [] {
    qputenv("CUPS_SERVER", "127.0.0.1:9");
    return true;
}();

const QStringList FormSections = { QStringLiteral("RHa"), QStringLiteral("RHc"),
    QStringLiteral("PHb"), QStringLiteral("RFa"), QStringLiteral("PHc"), QStringLiteral("D") };

struct ItemForm : ::testing::Test {
    LabelSession s;

    void SetUp() override
    {
        ASSERT_TRUE(noPrintService);
        s.app->setItemNo(3);
    }
    QString setting(const char *key)
    {
        return s.app->GetSetting(ItemFormWindow::Section, QString::fromLatin1(key));
    }
    void store(const char *key, const QString &value)
    {
        s.app->SaveSetting(ItemFormWindow::Section, QString::fromLatin1(key), value);
    }
    // The sections of the form that are shown, in the order of FormSections.
    static QStringList shown(frmCDForm &w)
    {
        QStringList out;
        for (const QString &section : FormSections) {
            if (!w.report().isSectionHidden(section))
                out.append(section);
        }
        return out;
    }
    // The form as printed to a PDF, and that PDF's words.
    static QList<PdfWord> printedWords(ItemFormWindow &w, const QString &pdf, QString *text)
    {
        ReportOutput::writePdf(*w.viewer()->reportLayout(), pdf);
        *text = pdfText(pdf);
        return pdfWords(pdf);
    }
};

} // namespace

// The window's own choices apply unless the controlled form is in use; then the options
// decide (read when the form is shown, not when the window was made), the boxes are locked,
// the form number is printed and the window's stored choices stay as they were.
TEST_F(ItemForm, TheOptionsAndTheControlledFormSwitchTheSections)
{
    const struct {
        const char *name;
        bool controlled;
        QString formTitle;
        bool issued, completed, history;
        QStringList shown;
        QString title, caption, formNumber;
    } cases[] = {
        { "own choices", false, QStringLiteral("QF-12 Work Order"), true, true, true,
            { "RHa", "PHb" }, QStringLiteral("Bench check"), QStringLiteral("Remarks"), {} },
        { "controlled", true, QStringLiteral("QF-12 Work Order"), true, false, true,
            { "RHa", "RHc", "PHb", "PHc", "D" }, QStringLiteral("QF-12 Work Order"),
            QStringLiteral("Notes"), QStringLiteral("QF-12 rev 3") },
        { "controlled without a title", true, QString(), false, true, false,
            { "RHa", "RHc", "RFa" }, frmCDForm::DefaultTitle, QStringLiteral("Comment"),
            QStringLiteral("QF-12 rev 3") },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The window's own stored choices: title shown, everything else off.
        store("ReportTitleText", QStringLiteral("Bench check"));
        store("ShowReportTitle", QStringLiteral("1"));
        store("ShowMemoHeading", QStringLiteral("0"));
        store("txtMemoHeading", QStringLiteral("Remarks"));
        store("ShowHistory", QStringLiteral("0"));
        store("ShowCompleted", QStringLiteral("0"));
        store("ShowIssued", QStringLiteral("1"));
        frmCDForm w;
        s.app->setUseControlledForm(c.controlled);
        s.app->setFormTitle(c.formTitle);
        s.app->setMemoFieldCaption(QStringLiteral("Notes"));
        s.app->setFormIssued(c.issued);
        s.app->setShowCompleted(c.completed);
        s.app->setShowHistory(c.history);
        s.app->setFormNumber(QStringLiteral("QF-12 rev 3"));
        w.show();
        ASSERT_NE(w.viewer()->reportLayout(), nullptr);
        EXPECT_EQ(shown(w), c.shown);
        EXPECT_EQ(w.txtReportTitle->text(), c.title);
        EXPECT_EQ(w.txtMemoHeading->text(), c.caption);
        EXPECT_EQ(w.report().formulaText(QStringLiteral("{@FormNumber}")),
            QStringLiteral("'%1'").arg(c.formNumber));
        EXPECT_EQ(w.report().formulaText(QStringLiteral("{@ReportTitle}")),
            QStringLiteral("'%1'").arg(c.title));
        EXPECT_EQ(w.chkShowHistory->isEnabled(), !c.controlled);
        EXPECT_EQ(w.txtReportTitle->isEnabled(), !c.controlled);
        w.close();
        EXPECT_EQ(setting("ShowHistory"), QStringLiteral("0"));
        EXPECT_EQ(setting("ReportTitleText"), QStringLiteral("Bench check"));
    }
}

// Refresh shows the form with the options as they are then, and stores the window's choices
// only while the form is not controlled.
TEST_F(ItemForm, RefreshReadsTheControlledFormAnew)
{
    frmCDForm w;
    w.show();
    EXPECT_TRUE(w.chkShowHistory->isEnabled());
    w.chkShowCompleted->setChecked(false);
    w.cmdRefresh->click();
    EXPECT_TRUE(w.report().isSectionHidden(QStringLiteral("RFa")));
    EXPECT_EQ(setting("ShowCompleted"), QStringLiteral("0"));
    s.app->setUseControlledForm(true);
    s.app->setShowCompleted(true);
    s.app->setFormNumber(QStringLiteral("F-7"));
    w.cmdRefresh->click();
    EXPECT_FALSE(w.report().isSectionHidden(QStringLiteral("RFa")));
    EXPECT_FALSE(w.chkShowCompleted->isEnabled());
    EXPECT_EQ(w.report().formulaText(QStringLiteral("{@FormNumber}")), QStringLiteral("'F-7'"));
    EXPECT_EQ(setting("ShowCompleted"), QStringLiteral("0"));
}

// The long item: its description wraps in full, its memo continues over several pages, the
// history and the completed footer follow it, and no word is printed over another.
TEST_F(ItemForm, ALongDescriptionAndMemoWrapWithoutOverlap)
{
    QDir().mkpath(QStringLiteral("/tmp/screens"));
    s.app->setItemNo(LabelSession::LongItem);
    s.app->setUseControlledForm(true);
    s.app->setFormNumber(QStringLiteral("QF-12 rev 3"));
    frmCDForm w;
    w.show();
    ASSERT_NE(w.viewer()->reportLayout(), nullptr);
    EXPECT_GE(w.viewer()->pageCount(), 5);
    QTemporaryDir dir;
    QString text;
    const QList<PdfWord> words = printedWords(w, dir.filePath(QStringLiteral("form.pdf")), &text);
    EXPECT_EQ(overlappingWords(words).toStdString(), "");
    EXPECT_TRUE(text.contains(QStringLiteral("spare seal kit")));
    const QString memo = LabelSession::longMemo();
    const QString lastLine = memo.section(QStringLiteral("\r\n"), -2, -2);
    EXPECT_TRUE(text.contains(lastLine)) << lastLine.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Memo line 1:")));
    // The history heading of the page header comes where the memo ends, not on the pages the
    // memo runs on over.
    EXPECT_GT(text.indexOf(QStringLiteral("History")), text.indexOf(lastLine));
    EXPECT_EQ(text.count(QStringLiteral("QF-12 rev 3")), w.viewer()->pageCount());
    EXPECT_TRUE(text.contains(QStringLiteral("Completed")));
    // Memo lines are printed once each, in order, across the pages.
    EXPECT_EQ(text.count(QStringLiteral("Memo line 100:")), 1);
    EXPECT_LT(text.indexOf(QStringLiteral("Memo line 100:")),
        text.indexOf(QStringLiteral("Memo line 101:")));
    runPdfTool(QStringLiteral("pdftoppm"),
        { QStringLiteral("-r"), QStringLiteral("80"), QStringLiteral("-png"), QStringLiteral("-f"),
            QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("2"),
            dir.filePath(QStringLiteral("form.pdf")), QStringLiteral("/tmp/screens/cdform_long") });
}

TEST_F(ItemForm, TheDemoItemFormFitsOnOnePage)
{
    QDir().mkpath(QStringLiteral("/tmp/screens"));
    s.app->setUseControlledForm(true);
    s.app->setFormNumber(QStringLiteral("QF-12 rev 3"));
    frmCDForm w;
    w.show();
    ASSERT_EQ(w.viewer()->pageCount(), 1);
    QTemporaryDir dir;
    QString text;
    const QList<PdfWord> words = printedWords(w, dir.filePath(QStringLiteral("form.pdf")), &text);
    EXPECT_EQ(overlappingWords(words).toStdString(), "");
    EXPECT_TRUE(text.contains(s.itemText(3, QStringLiteral("Description"))));
    runPdfTool(QStringLiteral("pdftoppm"),
        { QStringLiteral("-r"), QStringLiteral("100"), QStringLiteral("-png"),
            QStringLiteral("-singlefile"), dir.filePath(QStringLiteral("form.pdf")),
            QStringLiteral("/tmp/screens/cdform_item") });
    w.resize(900, 800);
    w.grab().save(QStringLiteral("/tmp/screens/frmCDForm.png"));
}

// The memo print-out: the sub title and the additional text (with its colon) as ticked, the
// long memo over several pages with no word over another.
TEST_F(ItemForm, TheMemoPrintOutShowsItsChoicesAndTheWholeMemo)
{
    s.app->setItemNo(LabelSession::LongItem);
    store("SubTitle", QStringLiteral("Bench notes"));
    store("AdditionalText", QStringLiteral("Read before use"));
    store("ShowSubTitle", QStringLiteral("0"));
    frmPrintMemo w;
    w.show();
    EXPECT_TRUE(w.report().isSectionHidden(QStringLiteral("PHb")));
    EXPECT_FALSE(w.report().isSectionHidden(QStringLiteral("PHc")));
    w.chkShowSubTitle->setChecked(true);
    w.cmdRefresh->click();
    EXPECT_EQ(setting("ShowSubTitle"), QStringLiteral("1"));
    EXPECT_FALSE(w.report().isSectionHidden(QStringLiteral("PHb")));
    EXPECT_GE(w.viewer()->pageCount(), 5);
    QDir().mkpath(QStringLiteral("/tmp/screens"));
    w.grab().save(QStringLiteral("/tmp/screens/frmPrintMemo.png"));
    QTemporaryDir dir;
    QString text;
    const QList<PdfWord> words = printedWords(w, dir.filePath(QStringLiteral("memo.pdf")), &text);
    EXPECT_EQ(overlappingWords(words).toStdString(), "");
    EXPECT_TRUE(text.contains(QStringLiteral("Read before use:")));
    EXPECT_TRUE(text.contains(QStringLiteral("Bench notes")));
    const QString lastLine = LabelSession::longMemo().section(QStringLiteral("\r\n"), -2, -2);
    EXPECT_TRUE(text.contains(lastLine)) << lastLine.toStdString();
    w.close();
    EXPECT_EQ(setting("AdditionalText"), QStringLiteral("Read before use"));
}
