// The labels window and the printer choice driven offscreen over a real demo data file. The
// print service is a CUPS address where nothing listens: no printer is installed.
#include "LabelFixture.h"

#include "Messages.h"
#include "ReportError.h"
#include "ReportViewer.h"
#include "frmLabels.h"
#include "frmSelectPrinters.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace
{

// Set before the first printer is looked up in this program (libcups reads it once).
const bool noPrintService = [] {
    // Runs during static initialisation, before main and so before any test looks up a printer;
    // with no print service reachable, the printer list is empty in these tests.
    qputenv("CUPS_SERVER", "127.0.0.1:9");
    return true;
}();

struct LabelsWindow : ::testing::Test {
    LabelSession s;

    void SetUp() override
    {
        // Reading the flag keeps its initializer in use, and it fails if the initializer never
        // ran, since a static const left uninitialised reads as false.
        ASSERT_TRUE(noPrintService);
        // Item 3 and the due date 2026-04-15 come back below as the selection formula
        // {ItemMaster.Item No} = 3 and as 'Date Due: 4/15/2026'.
        s.app->setItemNo(3);
        s.app->setNextActionDue(QDate(2026, 4, 15));
    }
    // Reads from the labels window's own settings section; a key never saved reads back empty,
    // which several tests use to show that nothing was stored.
    QString setting(const QString &key) { return s.app->GetSetting(frmLabels::Section, key); }
    QString lastText() const
    {
        // Empty when no message was shown, so the text streamed on failure stays readable.
        return s.ui.lastMessage() ? s.ui.lastMessage()->description : QString();
    }
    static QStringList selected(const frmLabels &w)
    {
        QStringList names;
        // Names come back in list order, the same order the window stores them as field 1 and
        // field 2.
        for (int row = 0; row < w.lstAddFields->count(); ++row) {
            if (w.lstAddFields->item(row)->isSelected())
                names.append(w.lstAddFields->item(row)->text());
        }
        return names;
    }
    static void select(frmLabels &w, const QString &field, bool on = true)
    {
        // The field must be in the list, because first() is not allowed on an empty match list.
        w.lstAddFields->findItems(field, Qt::MatchExactly).first()->setSelected(on);
    }
};

} // namespace

TEST_F(LabelsWindow, FirstUseChoosesTheFileLabelAndTheFirstViewStoresItsFields)
{
    frmLabels w(&s.db);
    w.show();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Print labels"));
    // With no stored settings, layout index 1 is the starting choice.
    EXPECT_TRUE(w.optReport[1]->isChecked());
    EXPECT_TRUE(w.chkShowText->isChecked());
    EXPECT_EQ(selected(w),
        (QStringList { QStringLiteral("Contract Agency"), QStringLiteral("Custodian") }));
    // Layout 1 takes no additional fields, so the list is disabled even though two entries are
    // preselected.
    EXPECT_FALSE(w.lstAddFields->isEnabled());
    w.cmdView->click();
    EXPECT_TRUE(s.ui.messageIds().isEmpty()) << lastText().toStdString();
    EXPECT_EQ(w.viewer()->pageCount(), 1);
    EXPECT_EQ(w.report().selectionFormula(), QStringLiteral("{ItemMaster.Item No} = 3"));
    // Viewing stores the fields layout 1 prints, Custodian and Item Type, not the two selected in
    // the disabled list.
    EXPECT_EQ(setting(QStringLiteral("UserSelectedField1")), QStringLiteral("Custodian"));
    EXPECT_EQ(setting(QStringLiteral("UserSelectedField2")), QStringLiteral("Item Type"));
    EXPECT_EQ(setting(QStringLiteral("optReport")), QStringLiteral("1"));
    EXPECT_EQ(setting(QStringLiteral("chkShowText")), QStringLiteral("1"));
    // Zoom 2 and a hidden group tree are the viewer's starting state while no zoom has been
    // stored.
    EXPECT_EQ(w.viewer()->zoomLevel(), 2);
    EXPECT_FALSE(w.viewer()->isGroupTreeShown());
}

TEST_F(LabelsWindow, EachLayoutOffersItsOwnChoices)
{
    frmLabels w(&s.db);
    // Each row gives a layout index and whether the field list and the text controls are enabled
    // for it: only layouts 0 and 3 take fields, and only 3 takes text.
    const struct {
        int index;
        bool fields, text;
    } cases[] = { { 0, true, false }, { 1, false, false }, { 2, false, false }, { 3, true, true },
        { 4, false, false } };
    for (const auto &c : cases) {
        w.optReport[c.index]->click();
        EXPECT_EQ(w.lstAddFields->isEnabled(), c.fields) << c.index;
        EXPECT_EQ(w.chkShowText->isEnabled(), c.text) << c.index;
        EXPECT_EQ(w.txtShowText->isEnabled(), c.text) << c.index;
    }
}

TEST_F(LabelsWindow, TheCustomLabelJoinsTheLinesOfItsText)
{
    frmLabels w(&s.db);
    w.show();
    w.optReport[3]->click();
    w.txtShowText->setPlainText(QStringLiteral("first line\nsecond line"));
    // Each line becomes its own quoted string and the lines are joined with Chr(13), so two lines
    // give 'first line'+Chr(13)+'second line'.
    w.cmdView->click();
    EXPECT_TRUE(s.ui.messageIds().isEmpty()) << lastText().toStdString();
    EXPECT_EQ(w.report().formulaText(QStringLiteral("{@ShowText}")),
        QStringLiteral("'first line'+Chr(13)+'second line'"));
    EXPECT_EQ(w.report().formulaText(QStringLiteral("{@DateDue}")),
        QStringLiteral("'Date Due: 4/15/2026'"));
    // The setting keeps the raw text with its newline, not the formula form.
    EXPECT_EQ(setting(QStringLiteral("ShowText")), QStringLiteral("first line\nsecond line"));
    EXPECT_EQ(setting(QStringLiteral("optReport")), QStringLiteral("3"));
    w.chkShowText->click();
    w.cmdView->click();
    // Unchecking Show text makes the next view produce an empty formula and stores the box as 0.
    EXPECT_EQ(w.report().formulaText(QStringLiteral("{@ShowText}")), QString());
    EXPECT_EQ(setting(QStringLiteral("chkShowText")), QStringLiteral("0"));
    w.resize(900, 760);
    // The wait lets pending resize and paint events run before the window is grabbed.
    QTest::qWait(50);
    w.grab().save(QStringLiteral("/tmp/screens/frmLabels.png"));
}

TEST_F(LabelsWindow, AThirdFieldShowsTheWarningAndViewRefusesIt)
{
    frmLabels w(&s.db);
    w.show();
    w.optReport[0]->click();
    select(w, QStringLiteral("Location"));
    // A third selected field shows the warning at once, without a View click, and stores nothing.
    EXPECT_TRUE(w.lblWarning->isVisible());
    EXPECT_EQ(setting(QStringLiteral("UserSelectedField1")), QString()); // nothing stored
    w.cmdView->click();
    // View is refused with message 9029, and no page is rendered.
    EXPECT_EQ(s.ui.messageIds(), (QList<long> { 9029 }));
    EXPECT_EQ(w.viewer()->pageCount(), 0);
    // Back to two: the first two in list order are stored.
    select(w, QStringLiteral("Contract Agency"), false);
    EXPECT_FALSE(w.lblWarning->isVisible());
    // Dropping back to two fields stores them at once, in list order: Custodian before Location.
    EXPECT_EQ(setting(QStringLiteral("UserSelectedField1")), QStringLiteral("Custodian"));
    EXPECT_EQ(setting(QStringLiteral("UserSelectedField2")), QStringLiteral("Location"));
    w.cmdView->click();
    // The stored field becomes a formula that names the ItemMaster column.
    EXPECT_EQ(w.report().formulaText(QStringLiteral("{@UserSelectedField2}")),
        QStringLiteral("{ItemMaster.Location}"));
}

TEST_F(LabelsWindow, AStoredLabelPrinterThatIsNotInstalledIsChosenByNameAlone)
{
    s.app->SaveSetting(
        QStringLiteral("Startup"), QStringLiteral("LabelPrinter"), QStringLiteral("Zebra_Shop"));
    frmLabels w(&s.db);
    w.cmdView->click();
    // No printer is installed, so the stored name is used as the device with an empty driver and
    // port, and the report still renders one page.
    EXPECT_EQ(w.report().printerDevice(), QStringLiteral("Zebra_Shop"));
    EXPECT_EQ(w.report().printerDriver(), QString());
    EXPECT_EQ(w.report().printerPort(), QString());
    EXPECT_EQ(w.viewer()->pageCount(), 1);
}

TEST_F(LabelsWindow, AMissingOrBrokenLabelFileIsReportedAndTheSettingsAreStillStored)
{
    QTemporaryDir reports;
    // Points report lookup at an empty temporary folder that holds only the broken custom label
    // file.
    qputenv("CALIDORA_REPORTS_DIR", reports.path().toUtf8());
    QFile broken(reports.filePath(QStringLiteral("Custom Label.rpt")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("<report version=\"1\"><area name=\"Nowhere\"/></report>");
    broken.close();
    // Layout 0 finds no file in the folder; layout 3 finds one whose only area has a name the
    // report reader rejects.
    const struct {
        int layout;
        const char *says;
    } cases[] = { { 0, "could not be opened" }, { 3, "unknown area" } };
    for (const auto &c : cases) {
        // Messages from the previous pass are cleared so that lastMessage belongs to this layout.
        s.ui.clear();
        frmLabels w(&s.db);
        w.optReport[c.layout]->click();
        w.txtShowText->setPlainText(QStringLiteral("kept"));
        w.cmdView->click();
        ASSERT_NE(s.ui.lastMessage(), nullptr) << c.layout;
        EXPECT_TRUE(s.ui.lastMessage()->description.contains(QString::fromLatin1(c.says)))
            << s.ui.lastMessage()->description.toStdString();
        EXPECT_EQ(w.viewer()->pageCount(), 0);
        // The layout and the text are saved even though the report failed to load.
        EXPECT_EQ(setting(QStringLiteral("optReport")), QString::number(c.layout));
        EXPECT_EQ(setting(QStringLiteral("ShowText")), QStringLiteral("kept"));
    }
}

TEST_F(LabelsWindow, AFieldThatNoLongerExistsResetsTheChoice)
{
    // A stored field name that the list does not offer.
    s.app->SaveSetting(
        frmLabels::Section, QStringLiteral("UserSelectedField1"), QStringLiteral("Gone Field"));
    s.app->SaveSetting(frmLabels::Section, QStringLiteral("optReport"), QStringLiteral("0"));
    frmLabels w(&s.db);
    w.cmdView->click();
    // Viewing reports the stale name once with message 9081 and stores the default pair in its
    // place.
    EXPECT_EQ(s.ui.messageIds(), (QList<long> { 9081 }));
    EXPECT_EQ(setting(QStringLiteral("UserSelectedField1")), QStringLiteral("Custodian"));
    EXPECT_EQ(setting(QStringLiteral("UserSelectedField2")), QStringLiteral("Contract Agency"));
}

TEST_F(LabelsWindow, TheZoomIsKept)
{
    frmLabels w(&s.db);
    w.cmdView->click();
    // Zooming stores the level at once; a second window then opens its viewer at 150 instead of
    // the starting 2.
    w.viewer()->zoom(150);
    EXPECT_EQ(setting(QStringLiteral("ZoomLevel")), QStringLiteral("150"));
    frmLabels again(&s.db);
    again.cmdView->click();
    EXPECT_EQ(again.viewer()->zoomLevel(), 150);
}

TEST_F(LabelsWindow, WithoutPrintersTheChoiceStaysEmpty)
{
    // The printer dialog reads the same empty printer list.
    frmSelectPrinters w;
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Select default printers"));
    EXPECT_EQ(w.lstPrinters->count(), 0);
    EXPECT_EQ(w.lblLabelPrinter->text(), QStringLiteral("No label printer selected"));
    // The form printer label uses the text of message 8610, while the label printer has its own
    // text.
    EXPECT_EQ(w.lblFormPrinter->text(), GetMessage(8610));
    w.cmdSelectFormPrinter->click();
    w.cmdSelectLabelPrinter->click();
    w.cmdOk->click();
    // The default "unset" shows that OK wrote empty values rather than leaving the keys absent.
    EXPECT_EQ(s.app->GetSetting(QStringLiteral("Startup"), QStringLiteral("FormPrinter"),
                  QStringLiteral("unset")),
        QString());
    EXPECT_EQ(s.app->GetSetting(QStringLiteral("Startup"), QStringLiteral("LabelPrinter"),
                  QStringLiteral("unset")),
        QString());
}

TEST_F(LabelsWindow, CancelStoresNoPrinters)
{
    s.app->SaveSetting(
        QStringLiteral("Startup"), QStringLiteral("LabelPrinter"), QStringLiteral("Old_Queue"));
    frmSelectPrinters w;
    // A stored printer that is not installed is still named in the label.
    EXPECT_EQ(
        w.lblLabelPrinter->text(), QStringLiteral("The Old_Queue is the current label printer."));
    w.cmdSelectLabelPrinter->click();
    // Select, with no row chosen, clears the dialog's label printer.
    EXPECT_EQ(w.labelPrinter(), QString());
    w.cmdCancel->click();
    // Cancel discards that change, so the stored queue stays.
    EXPECT_EQ(s.app->GetSetting(QStringLiteral("Startup"), QStringLiteral("LabelPrinter")),
        QStringLiteral("Old_Queue"));
}
