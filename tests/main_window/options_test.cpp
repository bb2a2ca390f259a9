/*
 * Tests of the options window's controls and rules, run over the fixture's data file. A table of
 * setting rows drives the main round trip: each setting is stored, its control is checked to show
 * it, a new value is entered as a user would, and after OK both the session and a fresh cApp on
 * the same files read the new value. Other tests cover the page bar and page descriptions, the
 * start page, the weekday and direction rules, number checks on leaving a box and at OK, the work
 * day requirement, Cancel, the colour dialog, locking by security level, the administrator
 * override, the designer path browse, the holiday list and screenshots.
 */
#include "Messages.h"
#include "Screenshot.h"
#include "options_Fixture.h"

#include <QButtonGroup>
#include <QFocusEvent>
#include <QLabel>
#include <QStackedWidget>

namespace
{

// What a control shows: a check box or option its state, a text box its text, a list its chosen
// row, a colour button its colour value.
QVariant shownBy(QWidget *c)
{
    // Control types are tried in turn, and a colour button is read through ButtonColour. Any other
    // widget yields an invalid QVariant, which never matches a row's shown value.
    if (auto *box = qobject_cast<QCheckBox *>(c))
        return box->isChecked();
    if (auto *option = qobject_cast<QRadioButton *>(c))
        return option->isChecked();
    if (auto *line = qobject_cast<QLineEdit *>(c))
        return line->text();
    if (auto *list = qobject_cast<QListWidget *>(c))
        return list->currentRow();
    if (auto *button = qobject_cast<QPushButton *>(c))
        return QVariant::fromValue(ButtonColour(button));
    return {};
}

// Enters a value as a user would; a colour button is clicked and the colour dialog answered.
void enter(QWidget *c, const QVariant &value, ScriptedUiServices &ui)
{
    // Other widget types are silently ignored. For a colour button the dialog's answer is queued
    // before the click that opens it.
    if (auto *box = qobject_cast<QCheckBox *>(c))
        box->setChecked(value.toBool());
    else if (auto *option = qobject_cast<QRadioButton *>(c))
        option->setChecked(value.toBool());
    else if (auto *line = qobject_cast<QLineEdit *>(c))
        line->setText(value.toString());
    else if (auto *list = qobject_cast<QListWidget *>(c))
        list->setCurrentRow(value.toInt());
    else if (auto *button = qobject_cast<QPushButton *>(c)) {
        ui.answerColour(value.toUInt());
        button->click();
    }
}

// One row per setting for the round-trip test. shown holds what shownBy returns: a bool for boxes
// and options, text for text boxes (so 12 is shown as "12"), a row index for lists and a long for
// colours. after is the stored value, so a number typed as "255" is stored as 255.
struct SettingRow {
    Setting setting;
    QVariant before; // stored before the window opens
    const char *control; // the control that shows it
    QVariant shown;
    const char *target; // the control the user changes (null: the same)
    QVariant typed;
    QVariant after; // stored by OK
};

QVariant colour(long v)
{
    return QVariant::fromValue(v);
}

const QList<SettingRow> &settingRows()
{
    using S = Setting;
    // For an option group, the shown control is the stored choice and the target is another
    // option. AdjustLater true is shown by optDirection_1, and clicking optDirection_0 stores
    // false. GridStyle 0 is shown by optGridStyle_0, and choosing optGridStyle_3 stores 3. A typed
    // colour is stored with its first and third bytes swapped, 0xABCDEF becoming 0xEFCDAB.
    static const QList<SettingRow> rows = {
        { S::UseAuditTrail, false, "chkAuditing", false, nullptr, true, true },
        { S::UseMMYYYYFormat, true, "chkUseMMYYYY", true, nullptr, false, false },
        { S::CommandBtnBorder, 4, "lstBorderStyle", 4, nullptr, 1, 1 },
        { S::UseBtnGradient, false, "chkUseBtnGradient", false, nullptr, true, true },
        { S::UseThemeGradient, true, "chkUseThemeGradient", true, nullptr, false, false },
        { S::CommandBtnGradientOrientation, 1, "lstGradientOrientation", 1, nullptr, 0, 0 },
        { S::CompanyName, "Acme Gauges", "txtCompanyName", "Acme Gauges", nullptr, "Calibra Ltd",
            "Calibra Ltd" },
        { S::CompanyAddress, "1 Mill Road", "txtCompanyAddress", "1 Mill Road", nullptr,
            "2 Dock St", "2 Dock St" },
        { S::CompanyCityStateZip, "Leeds", "txtCityStateZip", "Leeds", nullptr, "York, YO1",
            "York, YO1" },
        { S::CurrencySymbol, "EUR", "txtCurrencySymbol", "EUR", nullptr, "GBP", "GBP" },
        { S::CrystalReportsPath, "/opt/designer", "txtReportGeneratorPathAndFileName",
            "/opt/designer", nullptr, "/usr/bin/xmledit", "/usr/bin/xmledit" },
        { S::MinPFCommentLength, 12, "txtMinCommentLen", "12", nullptr, "255", 255 },
        { S::NumberofBackupCopies, 3, "txtNumberOfBackupCopies", "3", nullptr, "0", 0 },
        { S::DayofWeek1, false, "chkWorkdays1", false, nullptr, true, true },
        { S::DayofWeek2, true, "chkWorkdays2", true, nullptr, false, false },
        { S::DayofWeek3, false, "chkWorkdays3", false, nullptr, true, true },
        { S::DayofWeek4, true, "chkWorkdays4", true, nullptr, false, false },
        { S::DayofWeek5, false, "chkWorkdays5", false, nullptr, true, true },
        { S::DayofWeek6, true, "chkWorkdays6", true, nullptr, false, false },
        { S::DayofWeek7, false, "chkWorkdays7", false, nullptr, true, true },
        { S::AdjustHolidays, true, "chkHolidays", true, nullptr, false, false },
        { S::AdjustWorkdays, false, "chkDateAdjust", false, nullptr, true, true },
        { S::AdjustLater, true, "optDirection_1", true, "optDirection_0", true, false },
        { S::DeleteOldItems, true, "chkDeleteOldItems", true, nullptr, false, false },
        { S::UseLastFile, false, "chkLastFile", false, nullptr, true, true },
        { S::UseControlledForm, true, "chkUseContForm", true, nullptr, false, false },
        { S::FormTitle, "Gauge", "txtFormTitle", "Gauge", nullptr, "Calibration Record",
            "Calibration Record" },
        { S::FormIssued, true, "chkShowIssued", true, nullptr, false, false },
        { S::ShowCompleted, false, "chkShowCompleted", false, nullptr, true, true },
        { S::ShowHistory, false, "chkShowHistory", false, nullptr, true, true },
        { S::MemoFieldCaption, "Notes", "txtMemoFieldCaption", "Notes", nullptr, "Remarks",
            "Remarks" },
        { S::FormNumber, "QF-1", "txtformNumber", "QF-1", nullptr, "QF-2", "QF-2" },
        { S::GridAlternateRowColor, colour(0x123456), "cmdColor0", colour(0x123456), nullptr,
            0xABCDEFu, colour(0xEFCDAB) },
        { S::GridBackground, colour(0x80000005L), "cmdColor1", colour(0x80000005L), nullptr,
            0x010203u, colour(0x030201) },
        { S::ShowGridLines, false, "chkUseGridLines", false, nullptr, true, true },
        { S::GridAlphaBlendSelection, true, "chkAlphaBlend", true, nullptr, false, false },
        { S::GridStyle, 0, "optGridStyle_0", true, "optGridStyle_3", true, 3 },
        { S::ConfirmChanges, false, "chkConfirmChanges", false, nullptr, true, true },
        { S::UseSounds, true, "chkUseSound", true, nullptr, false, false },
        { S::ShowToolTips, true, "chkShowToolTips", true, nullptr, false, false },
        { S::CommandBarStyle, 2, "optFormStyle_2", true, "optFormStyle_0", true, 0 },
        { S::EarlyWarningInterval, 7, "txtEarlyWarningInterval", "7", nullptr, "42", 42 },
    };
    return rows;
}

} // namespace

TEST_F(OptionsFixture, EveryControlLoadsAndStoresItsSetting)
{
    // Every before value is stored first, so what the window shows comes from these rows rather
    // than from defaults.
    for (const SettingRow &r : settingRows())
        App().setValue(r.setting, r.before);
    auto w = open();
    for (const SettingRow &r : settingRows()) {
        SCOPED_TRACE(r.control);
        QWidget *shown = control<QWidget>(*w, QString::fromLatin1(r.control));
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shownBy(shown), r.shown);
        // A null target means the value is entered into the control that shows it.
        QWidget *target = r.target ? control<QWidget>(*w, QString::fromLatin1(r.target)) : shown;
        enter(target, r.typed, ui);
    }
    // Every typed value is within the limits the number tests below accept, so OK is expected to
    // show no message.
    w->cmdOK->click();
    EXPECT_TRUE(ui.messageIds().isEmpty());
    EXPECT_EQ(w->result(), QDialog::Accepted);

    // Stored: the settings of a new run read them back.
    cApp again(dataFolder(), dir.path() + QStringLiteral("/user.ini"));
    for (const SettingRow &r : settingRows()) {
        SCOPED_TRACE(r.control);
        EXPECT_EQ(App().value(r.setting), r.after);
        EXPECT_EQ(again.value(r.setting), r.after);
    }
}

// The bar has a user group then an administrator group, with one item per page. Each page's
// description is message 3270 plus the page index, placed inside its frame, and clicking the
// page's bar item shows that frame alone.
TEST_F(OptionsFixture, PagesCaptionsDescriptionsAndBar)
{
    auto w = open();
    QStringList barCaptions;
    for (const QString &group : w->expBarOptions->groupKeys())
        for (const QString &item : w->expBarOptions->itemKeys(group))
            barCaptions.append(w->expBarOptions->itemCaption(item));
    EXPECT_EQ(w->expBarOptions->groupKeys(),
        (QStringList { QStringLiteral("USER_OPTIONS"), QStringLiteral("ADMIN_OPTIONS") }));
    EXPECT_EQ(w->expBarOptions->groupCaption(QStringLiteral("ADMIN_OPTIONS")),
        QStringLiteral("Administrator Options"));
    ASSERT_EQ(barCaptions.size(), OptionsPages::Count);
    for (int page = 0; page < OptionsPages::Count; ++page) {
        QGroupBox *frame = w->pages().frames[page];
        SCOPED_TRACE(frame->title().toStdString());
        EXPECT_EQ(w->pages().lblDesc[page]->text(), GetMessage(3270 + page));
        EXPECT_TRUE(frame->isAncestorOf(w->pages().lblDesc[page]));
        EXPECT_TRUE(barCaptions.contains(frame->title()));
        // Clicking the bar's item shows its page and no other.
        for (const QString &group : w->expBarOptions->groupKeys())
            for (const QString &item : w->expBarOptions->itemKeys(group))
                if (w->expBarOptions->itemCaption(item) == frame->title())
                    w->expBarOptions->click(item);
        EXPECT_EQ(w->currentPage(), page);
        for (QGroupBox *other : w->pages().frames)
            EXPECT_EQ(other->isVisible(), other == frame);
    }
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Calidora Options"));
    EXPECT_EQ(w->pages().frames[6]->title(), QStringLiteral("Set Report Designer Path"));
    // Message 3276 is page 6's description (3270 + 6), the page whose title is checked just above.
    EXPECT_FALSE(GetMessage(3276).contains(QStringLiteral("Crystal")));
}

TEST_F(OptionsFixture, FirstShowsOverridePageOrTheStartPage)
{
    auto w = open();
    // Without a start page the window opens on the override page; setStartPage before show picks
    // another.
    EXPECT_EQ(w->currentPage(), OptionsPages::AdministratorOverride);
    frmOptions second(*db, throttle);
    second.setStartPage(OptionsPages::ReportDesignerPath);
    second.show();
    EXPECT_EQ(second.currentPage(), OptionsPages::ReportDesignerPath);
    EXPECT_TRUE(second.pages().frames[OptionsPages::ReportDesignerPath]->isVisible());
}

TEST_F(OptionsFixture, DirectionAndWeekdayRules)
{
    // Both date adjustments start off with AdjustLater stored as true, so the weekday boxes and
    // the direction options begin disabled while the stored choice, id 1, is still loaded.
    App().setAdjustHolidays(false);
    App().setAdjustWorkdays(false);
    App().setAdjustLater(true);
    auto w = open();
    OptionsPages &p = w->pages();
    // checkedId of the direction group, which is -1 when no option is chosen.
    auto chosen = [&]() { return p.grpDirection->checkedId(); };
    // state after each step: weekdays enabled, direction enabled, chosen direction (-1 none)
    struct Step {
        QCheckBox *click;
        bool doLaterFirst;
        bool weekdays;
        bool direction;
        int choice;
    };
    EXPECT_FALSE(p.chkWorkdays[1]->isEnabled());
    EXPECT_FALSE(p.optDirection[0]->isEnabled());
    EXPECT_EQ(chosen(), 1); // the stored choice is loaded as it is
    const Step steps[] = {
        { p.chkHolidays, false, false, true, 0 }, // opening the direction chooses "Do sooner"
        { p.chkDateAdjust, true, true, true, 1 }, // already open: the choice stays
        { p.chkHolidays, false, true, true, 1 }, // non-work days still avoided
        { p.chkDateAdjust, false, false, false, -1 }, // both cleared: no direction
        { p.chkDateAdjust, false, true, true, 0 },
    };
    // The step number is the trace label for each step's failures.
    int n = 0;
    for (const Step &s : steps) {
        SCOPED_TRACE(n++);
        // Choosing "later" first shows that clicking a box while the direction is already enabled
        // keeps an existing choice.
        if (s.doLaterFirst)
            p.optDirection[1]->setChecked(true);
        s.click->click();
        for (int i = 1; i <= 7; ++i)
            EXPECT_EQ(p.chkWorkdays[i]->isEnabled(), s.weekdays);
        EXPECT_EQ(p.optDirection[0]->isEnabled(), s.direction);
        EXPECT_EQ(p.optDirection[1]->isEnabled(), s.direction);
        EXPECT_EQ(chosen(), s.choice);
    }
}

// Each case opens a new window, shows the box's page, types into the box and sends a FocusOut by
// hand to run the leave check; a refused entry must take focus back. From the cases: backup copies
// accept 9 and refuse 10, comment length accepts 0 and refuses 256, and the warning interval
// accepts 99 but refuses letters, a negative number and empty text, each with its own message.
TEST_F(OptionsFixture, NumberBoxesAreCheckedOnLeaving)
{
    struct Case {
        const char *box;
        QString text;
        long message; // 0 = accepted
    };
    const Case cases[] = {
        { "txtNumberOfBackupCopies", QStringLiteral("10"), 9058 },
        { "txtNumberOfBackupCopies", QStringLiteral("9"), 0 },
        { "txtMinCommentLen", QStringLiteral("256"), 9058 },
        { "txtMinCommentLen", QStringLiteral("0"), 0 },
        { "txtEarlyWarningInterval", QStringLiteral("ab"), 9105 },
        { "txtEarlyWarningInterval", QStringLiteral("-1"), 9090 },
        { "txtEarlyWarningInterval", QString(), 9061 },
        { "txtEarlyWarningInterval", QStringLiteral("99"), 0 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.box + (" " + c.text.toStdString()));
        ui.clear();
        auto w = open();
        // Focus calls move focus only inside the active window, so the window is made active
        // first.
        QApplication::setActiveWindow(w.get());
        auto *box = control<QLineEdit>(*w, QString::fromLatin1(c.box));
        // Shows page 0 by its title, then the page whose frame contains the box.
        w->showPage(w->pages().frames[0]->title());
        for (int page = 0; page < OptionsPages::Count; ++page)
            if (w->pages().frames[page]->isAncestorOf(box))
                w->showPage(page);
        box->setFocus();
        box->setText(c.text);
        // Focus is moved away before the event, so a refusal is seen as focus returning to the
        // box.
        w->pages().frames[0]->setFocus(); // the tab order's next stop
        QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(box, &leave);
        if (c.message == 0) {
            EXPECT_TRUE(ui.messageIds().isEmpty());
        } else {
            EXPECT_EQ(ui.messageIds(), QList<long> { c.message });
            EXPECT_TRUE(box->hasFocus());
        }
    }
}

// A bad number on page 9, entered while page 0 is shown, makes OK show 9058 and jump to page 9.
// The changes made on other pages are not stored either.
TEST_F(OptionsFixture, OkRefusesBadNumbersAndStoresNothing)
{
    const QList<QVariant> before = allSettings();
    auto w = open();
    w->pages().chkAuditing->setChecked(!App().UseAuditTrail());
    w->pages().txtCompanyName->setText(QStringLiteral("Changed"));
    w->showPage(0);
    w->pages().txtNumberOfBackupCopies->setText(QStringLiteral("10"));
    w->cmdOK->click();
    EXPECT_EQ(ui.messageIds(), QList<long> { 9058 });
    EXPECT_EQ(w->currentPage(), 9); // the page of the failing box
    EXPECT_NE(w->result(), QDialog::Accepted);
    EXPECT_EQ(allSettings(), before);
}

// With holiday or workday adjustment turned on and no work day checked, OK shows 9057 with an
// exclamation icon and keeps the window open. Checking one day then lets OK store everything.
TEST_F(OptionsFixture, OkWithoutWorkdaysStoresOnlyTheFirstTwo)
{
    struct Case {
        bool holidays;
        bool workdays;
    };
    for (const Case c : { Case { true, false }, Case { false, true }, Case { true, true } }) {
        // The trace label is 10, 1 or 11 for the holiday and workday flags.
        SCOPED_TRACE(c.holidays * 10 + c.workdays);
        ui.clear();
        App().setUseAuditTrail(false);
        App().setUseBtnGradient(false);
        App().setCompanyName(QStringLiteral("Before"));
        App().setAdjustHolidays(false);
        App().setAdjustWorkdays(false);
        for (int i = 1; i <= 7; ++i)
            App().setDayofWeek(i, 1);
        auto w = open();
        OptionsPages &p = w->pages();
        p.chkAuditing->setChecked(true);
        p.chkUseBtnGradient->setChecked(true);
        p.txtCompanyName->setText(QStringLiteral("After"));
        if (c.holidays)
            p.chkHolidays->click();
        if (c.workdays)
            p.chkDateAdjust->click();
        for (int i = 1; i <= 7; ++i)
            p.chkWorkdays[i]->setChecked(false);
        w->cmdOK->click();
        ASSERT_EQ(ui.messageIds(), QList<long> { 9057 });
        EXPECT_EQ(ui.lastMessage()->style & 0x70u, quint32(MsgExclamation));
        EXPECT_TRUE(w->isVisible());
        EXPECT_NE(w->result(), QDialog::Accepted);
        // The refused OK has already stored the first two changes, auditing and button gradient.
        // The company name, both adjust flags and the weekdays remain as before.
        EXPECT_TRUE(App().UseAuditTrail());
        EXPECT_TRUE(App().UseBtnGradient());
        EXPECT_EQ(App().CompanyName(), QStringLiteral("Before"));
        EXPECT_FALSE(App().AdjustHolidays());
        EXPECT_FALSE(App().AdjustWorkdays());
        for (int i = 1; i <= 7; ++i)
            EXPECT_EQ(App().DayofWeek(i), 1);
        // One work day makes OK go through.
        ui.clear();
        p.chkWorkdays[2]->setChecked(true);
        w->cmdOK->click();
        EXPECT_TRUE(ui.messageIds().isEmpty());
        EXPECT_EQ(w->result(), QDialog::Accepted);
        EXPECT_EQ(App().CompanyName(), QStringLiteral("After"));
        // Only day 2 was checked again, so day 1 is stored as 0 and day 2 as 1.
        EXPECT_EQ(App().DayofWeek(1), 0);
        EXPECT_EQ(App().DayofWeek(2), 1);
    }
}

TEST_F(OptionsFixture, CancelStoresNothing)
{
    const QList<QVariant> before = allSettings();
    auto w = open();
    OptionsPages &p = w->pages();
    // Every box is flipped and every text set to "1", along with the form style, the border row
    // and a colour. Cancel must store none of it and show no message.
    for (QCheckBox *box : w->findChildren<QCheckBox *>())
        box->setChecked(!box->isChecked());
    for (QLineEdit *box : w->findChildren<QLineEdit *>())
        box->setText(QStringLiteral("1"));
    p.optFormStyle[3]->setChecked(true);
    p.lstBorderStyle->setCurrentRow(0);
    ui.answerColour(0x102030u);
    p.cmdColor[0]->click();
    w->cmdCancel->click();
    EXPECT_EQ(w->result(), QDialog::Rejected);
    EXPECT_EQ(allSettings(), before);
    EXPECT_TRUE(ui.messageIds().isEmpty());
}

TEST_F(OptionsFixture, ColourDialogCancelledKeepsTheColour)
{
    App().setGridAlternateRowColor(0x00FF00);
    auto w = open();
    // A nullopt answer cancels the colour dialog. The button keeps 0x00FF00, OK stores the same
    // value, and the dialog is shown exactly once.
    ui.answerColour(std::nullopt);
    w->pages().cmdColor[0]->click();
    EXPECT_EQ(ButtonColour(w->pages().cmdColor[0]), 0x00FF00);
    w->cmdOK->click();
    EXPECT_EQ(App().GridAlternateRowColor(), 0x00FF00);
    ASSERT_EQ(ui.shownOf(UiKind::Colour).size(), 1);
}

TEST_F(OptionsFixture, SecurityPerLevel)
{
    struct Case {
        QString level;
        bool adminGroup;
        bool allPages;
    };
    // Only an Administrator sees the administrator group and has every page enabled; every other
    // level keeps only page 0. The user group and the override button are enabled at every level.
    const Case cases[] = {
        { QStringLiteral("Administrator"), true, true },
        { QStringLiteral("Power User"), false, false },
        { QStringLiteral("User"), false, false },
        { QStringLiteral("Guest"), false, false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.level.toStdString());
        auto w = open(c.level);
        EXPECT_EQ(w->expBarOptions->isGroupVisible(QStringLiteral("ADMIN_OPTIONS")), c.adminGroup);
        EXPECT_TRUE(w->expBarOptions->isGroupVisible(QStringLiteral("USER_OPTIONS")));
        for (int page = 0; page < OptionsPages::Count; ++page)
            EXPECT_EQ(w->pages().frames[page]->isEnabled(), c.allPages || page == 0) << page;
        EXPECT_TRUE(w->pages().cmdSetOptions->isEnabled());
    }
}

TEST_F(OptionsFixture, AdministratorOverrideOpensEveryPage)
{
    struct Case {
        QString name;
        QString password;
        long message;
        bool unlocked;
    };
    // From a User window: the Power User login is refused with 9007, the administrator with a
    // wrong password with 9181, and the right password unlocks every page. The session's level
    // stays User in all three cases.
    const Case cases[] = {
        { QStringLiteral("power"), QStringLiteral("p0wer"), 9007, false },
        { QStringLiteral("Administrator"), QStringLiteral("wrong"), 9181, false },
        { QStringLiteral("Administrator"), QStringLiteral("velvet"), 0, true },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name.toStdString() + " " + c.password.toStdString());
        ui.clear();
        auto w = open(QStringLiteral("User"));
        // Armed before the click, since the override dialog is modal and the click returns only
        // after it closes.
        answerOverride(c.name, c.password);
        w->pages().cmdSetOptions->click();
        if (c.message)
            EXPECT_EQ(ui.messageIds(), QList<long> { c.message });
        else
            EXPECT_TRUE(ui.messageIds().isEmpty());
        EXPECT_EQ(w->expBarOptions->isGroupVisible(QStringLiteral("ADMIN_OPTIONS")), c.unlocked);
        for (int page = 1; page < OptionsPages::Count; ++page)
            EXPECT_EQ(w->pages().frames[page]->isEnabled(), c.unlocked) << page;
        EXPECT_EQ(App().UserSecurityLevel(), QStringLiteral("User"));
        if (!c.unlocked)
            continue;
        // The weekday rule still holds on the opened page; a change is stored by OK.
        EXPECT_EQ(w->pages().chkWorkdays[1]->isEnabled(), App().AdjustWorkdays());
        w->pages().txtCurrencySymbol->setText(QStringLiteral("CHF"));
        w->cmdOK->click();
        EXPECT_EQ(App().CurrencySymbol(), QStringLiteral("CHF"));
    }
}

TEST_F(OptionsFixture, BrowseFillsTheDesignerPath)
{
    auto w = open();
    // The answer queued for the file dialog fills the path. The dialog's text must mention "Report
    // Designer", and an empty answer, meaning a cancelled dialog, leaves the path as it was.
    ui.answerFile(QStringLiteral("/usr/bin/xmledit"));
    w->pages().cmdFind->click();
    EXPECT_EQ(
        w->pages().txtReportGeneratorPathAndFileName->text(), QStringLiteral("/usr/bin/xmledit"));
    const auto asked = ui.shownOf(UiKind::Open);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked[0].text.contains(QStringLiteral("Report Designer")));
    ui.answerFile(QString()); // cancelled: the path stays
    w->pages().cmdFind->click();
    EXPECT_EQ(
        w->pages().txtReportGeneratorPathAndFileName->text(), QStringLiteral("/usr/bin/xmledit"));
}

TEST_F(OptionsFixture, HolidayListOpensBesideTheWindow)
{
    auto w = open();
    w->showPage(OptionsPages::HolidaysAndWorkdays);
    w->pages().cmdHolidays->click();
    // The holiday list is a child named frmHolidayList, and it is visible while the options window
    // stays visible as well.
    QWidget *holidays = w->findChild<QWidget *>(QStringLiteral("frmHolidayList"));
    ASSERT_NE(holidays, nullptr);
    EXPECT_TRUE(holidays->isVisible());
    EXPECT_TRUE(w->isVisible());
    holidays->close();
}

TEST_F(OptionsFixture, Screenshots)
{
    for (const QString &level : { QStringLiteral("Administrator"), QStringLiteral("User") }) {
        auto w = open(level);
        for (int page = 0; page < OptionsPages::Count; ++page) {
            w->showPage(page);
            // Each file is named by the lower-case level and a two-digit page, so page 7 for User
            // gives "user_07".
            SaveScreenshot(w.get(),
                QStringLiteral("%1_%2").arg(level.toLower()).arg(page, 2, 10, QLatin1Char('0')));
        }
    }
}
