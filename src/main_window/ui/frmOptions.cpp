/*
 * Runs the options dialog, in which an explorer bar chooses which page frame of a stacked widget
 * is shown, and option bindings copy each setting into its page control at construction and back
 * out on OK. The constructor first builds and wires the controls, then loads the settings, and
 * only then applies page security and the date rules, which read the loaded checkboxes. OK checks
 * the number boxes and the field names, stores the first bindings, and checks the work days. It
 * then renames the user-defined fields if needed, with the data file closed and reopened, and
 * stores the rest. Outcome records for run's caller what happened.
 */
#include "frmOptions.h"

#include "Database.h"
#include "DbError.h"
#include "ExplorerBar.h"
#include "Helpers.h"
#include "ImageList.h"
#include "InputChecks.h"
#include "Messages.h"
#include "OptionsPages.h"
#include "ProcedureStack.h"
#include "ReportFailure.h"
#include "SecurityApply.h"
#include "SecurityLevels.h"
#include "SettingsEvents.h"
#include "TableDef.h"
#include "UiServices.h"
#include "UserFieldNames.h"
#include "WindowHelpers.h"
#include "cApp.h"
#include "frmAdminOverride.h"
#include "frmHolidayList.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace
{

const QString kModule = QStringLiteral("frmOptions");
const QString kAdminGroup = QStringLiteral("ADMIN_OPTIONS");
// OK stores these first, before the work-day check can stop it.
constexpr int kStoredFirst = 2;

} // namespace

frmOptions::frmOptions(Database &db, LoginThrottle &throttle, QWidget *parent)
    : QDialog(parent)
    , m_db(db)
    , m_throttle(throttle)
{
    setObjectName(kModule);
    setWindowTitle(QStringLiteral("Calidora Options"));
    setWindowIcon(imgListMain().icon(QStringLiteral("OPTIONS")));
    // The bindings and the number-box list point into the pages, so they are made right after the
    // pages and before anything reads them.
    m_pages = std::make_unique<OptionsPages>(this);
    m_bindings = OptionBindings(*m_pages);
    // The order here is the order in which numberBoxesOk tests the boxes, so the first failing box
    // in this list is the one shown.
    m_numberBoxes = { m_pages->txtEarlyWarningInterval, m_pages->txtMinCommentLen,
        m_pages->txtNumberOfBackupCopies };
    buildLayout();
    connectControls();
    loadSettings();
    QList<OptionsPage> frames;
    for (QGroupBox *frame : m_pages->frames)
        frames.append({ frame->title(), frame });
    // Each frame is passed with its title, so security can be applied to the pages by caption.
    ApplyOptionsSecurity(frames);
    // Without an override, the administrator group is shown only to an administrator, and the
    // pages keep whatever enabled state ApplyOptionsSecurity gave them.
    BarSecurity(false);
    // False only enables or disables the date controls to match the loaded checkboxes; the stored
    // direction choice is left as it was.
    applyDateRules(false);
    ClearToolTips(this);
    MakeTopmost(this, true);
}

frmOptions::~frmOptions() = default;

// The dialog lives on the stack until exec returns, so its outcome can still be read after it has
// closed, whichever button closed it.
frmOptions::Outcome frmOptions::run(
    Database &db, LoginThrottle &throttle, QWidget *owner, int startPage)
{
    frmOptions options(db, throttle, owner);
    options.setWindowModality(Qt::WindowModal);
    options.setStartPage(startPage);
    options.exec();
    return options.outcome();
}

void frmOptions::buildLayout()
{
    expBarOptions = new ExplorerBar(this);
    expBarOptions->setObjectName(QStringLiteral("expBarOptions"));
    LoadExplorerBar(expBarOptions, QStringLiteral("OPTIONS"));
    // The bar is fixed at the width it asks for, so resizing the window widens only the page side.
    expBarOptions->setFixedWidth(expBarOptions->sizeHint().width());

    auto *stack = new QStackedWidget(this);
    stack->setObjectName(QStringLiteral("stkPages"));
    for (QGroupBox *frame : m_pages->frames)
        stack->addWidget(frame);

    cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setToolTip(QStringLiteral("Save changes and exit"));
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setToolTip(QStringLiteral("Cancel changes and exit"));
    SetButtonPicture(QStringLiteral("OK"), cmdOK);
    SetButtonPicture(QStringLiteral("CANCEL"), cmdCancel);
    for (QPushButton *b : { cmdOK, cmdCancel })
        b->setAutoDefault(false);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto *right = new QVBoxLayout;
    right->addWidget(stack, 1);
    right->addLayout(buttons);
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(expBarOptions);
    layout->addLayout(right, 1);
    // One page wide and high, plus the bar and the buttons.
    resize(
        expBarOptions->width() + 460, qMax(520, expBarOptions->widget()->sizeHint().height() + 24));
}

void frmOptions::connectControls()
{
    OptionsPages &p = *m_pages;
    // The bar reports a caption, and showPage(caption) maps it to a page number through
    // OptionsPages::pageOf.
    connect(expBarOptions, &ExplorerBar::itemClicked, this,
        [this](const QString &, const QString &caption) { showPage(caption); });
    connect(cmdOK, &QPushButton::clicked, this, &frmOptions::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, [this] {
        PlaySound(QStringLiteral("Click"));
        reject();
    });
    connect(p.cmdSetOptions, &QPushButton::clicked, this, &frmOptions::cmdSetOptions_Click);
    connect(p.cmdFind, &QPushButton::clicked, this, &frmOptions::cmdFind_Click);
    connect(p.cmdHolidays, &QPushButton::clicked, this, &frmOptions::cmdHolidays_Click);
    // Each lambda captures its own index, so every colour button opens the picker for its own
    // slot.
    for (int i = 0; i < int(p.cmdColor.size()); ++i)
        connect(p.cmdColor[i], &QPushButton::clicked, this, [this, i] { cmdColor_Click(i); });
    // The clicked signal fires only for user clicks, not for setChecked, so loading the settings
    // never passes true to applyDateRules.
    for (QCheckBox *box : { p.chkHolidays, p.chkDateAdjust })
        connect(box, &QCheckBox::clicked, this, [this] { applyDateRules(true); });
    // The filter checks each number box when it loses focus; see eventFilter.
    for (QLineEdit *box : std::as_const(m_numberBoxes))
        box->installEventFilter(this);
}

void frmOptions::loadSettings()
{
    for (const OptionBinding &b : std::as_const(m_bindings))
        b.load();
    // If the names cannot be read, the failure is reported and m_fieldNames stays empty, so the
    // field-name boxes below become read-only.
    try {
        m_fieldNames = UserFieldNames::read(m_db);
    } catch (const std::exception &e) {
        ReportFailure(QStringLiteral("Form_Load"), e);
    }
    for (int i = 0; i < m_fieldNames.size(); ++i)
        m_pages->txtFieldName[size_t(i)]->setText(m_fieldNames[i]);
    // Without the names of the data file there is nothing to rename.
    for (QLineEdit *box : m_pages->txtFieldName)
        box->setReadOnly(m_fieldNames.size() != UserFieldNames::Count);
}

QStringList frmOptions::fieldNames() const
{
    QStringList names;
    for (QLineEdit *box : m_pages->txtFieldName)
        names.append(box->text().trimmed());
    return names;
}

// A refused name is shown on its page, the box red and focused.
bool frmOptions::fieldNamesOk()
{
    // If the names were never read, the boxes are read-only and nothing can change, so there is
    // nothing to refuse.
    if (m_fieldNames.size() != UserFieldNames::Count)
        return true;
    QStringList columns;
    try {
        // The column names of ItemMaster are passed to UserFieldNames::check together with the
        // entered names; if they cannot be read, OK stops.
        for (const FieldDef &f : m_db.tableDef(QStringLiteral("ItemMaster")).fields())
            columns.append(f.name);
    } catch (const std::exception &e) {
        ReportFailure(QStringLiteral("cmdOK_Click"), e);
        return false;
    }
    const UserFieldNames::Refusal refusal = UserFieldNames::check(fieldNames(), columns);
    // Every box is unmarked first, so that at most the one refused box ends up red.
    for (QLineEdit *box : m_pages->txtFieldName)
        MarkInvalid(box, false);
    // A message number of 0 means check found nothing to refuse.
    if (refusal.message == 0)
        return true;
    QLineEdit *box = m_pages->txtFieldName[size_t(refusal.index)];
    ShowMessage(QStringLiteral("cmdOK_Click"), kModule, MsgExclamation | MsgNoLog, refusal.text,
        refusal.message);
    showPage(OptionsPages::UserDefinedFields);
    MarkInvalid(box, true);
    box->setFocus();
    box->selectAll();
    return false;
}

// Closes the data file, renames the fields with the file opened exclusively, and opens it again
// normally, also when the rename failed.
bool frmOptions::renameUserFields()
{
    // The path and the password are taken before closing, because the reopen below needs both.
    const QString path = m_db.path();
    const QString password = Database::passwordFromConnect(App().dbPassWord());
    bool renamed = false;
    m_db.close();
    // This is set as soon as the file closes, so the caller learns that earlier recordsets are
    // gone even when the rename or the reopen fails.
    m_outcome.reopened = true;
    try {
        UserFieldNames::rename(path, password, fieldNames());
        renamed = true;
    } catch (const DbError &e) {
        // If the file is open elsewhere, message 3293 is shown instead of the general failure
        // report.
        if (e.number() == DbError::OpenedExclusively)
            ShowMessage(QStringLiteral("cmdOK_Click"), kModule, MsgExclamation | MsgNoLog,
                GetMessage(3293), 3293);
        else
            ReportFailure(QStringLiteral("cmdOK_Click"), e);
    } catch (const std::exception &e) {
        ReportFailure(QStringLiteral("cmdOK_Click"), e);
    }
    // The reopen is tried whatever the rename did, so the program is not left without its data
    // file after a failed rename.
    try {
        m_db.open(path, password);
    } catch (const std::exception &e) {
        ReportFailure(QStringLiteral("cmdOK_Click"), e);
    }
    return renamed;
}

void frmOptions::BarSecurity(bool override)
{
    const bool admin = App().UserSecurityLevel() == SecurityLevelText::Administrator;
    expBarOptions->setGroupVisible(kAdminGroup, override || admin);
    if (!override)
        return;
    // Only an override enables every frame; without one, the frames keep the state that page
    // security gave them.
    for (QGroupBox *frame : m_pages->frames)
        frame->setEnabled(true);
}

void frmOptions::showPage(int page)
{
    // A page number outside the frames is ignored, so an unknown caption from the bar changes
    // nothing.
    if (page < 0 || page >= OptionsPages::Count)
        return;
    // The stack is found by the object name that buildLayout gave it.
    auto *stack = findChild<QStackedWidget *>(QStringLiteral("stkPages"));
    stack->setCurrentWidget(m_pages->frames[page]);
    // Setting the caption keeps the bar's highlight in step when a page is shown from code, for
    // example by a refused check.
    expBarOptions->setCurrentCaption(OptionsPages::caption(page));
    m_current = page;
}

void frmOptions::showPage(const QString &caption)
{
    showPage(OptionsPages::pageOf(caption));
}

void frmOptions::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The start page and the centring are applied only on the first show, so hiding and showing
    // again keeps the page the user was on.
    if (m_shown)
        return;
    m_shown = true;
    showPage(m_startPage);
    CenterForm(this);
}

// The direction options are open while either adjustment is checked, the weekdays while
// non-work days are avoided. When a click opens the direction options, "Do sooner" is chosen;
// when both adjustments are cleared, neither direction is.
void frmOptions::applyDateRules(bool chooseSooner)
{
    OptionsPages &p = *m_pages;
    const bool workdays = p.chkDateAdjust->isChecked();
    const bool direction = workdays || p.chkHolidays->isChecked();
    // The value of opened must be read before the loop below enables the direction options.
    // Example: both adjustments are off and the user checks holidays; direction becomes true while
    // optDirection[0] is still disabled, so opened is true and "Do sooner" is chosen.
    const bool opened = direction && !p.optDirection[0]->isEnabled();
    for (int i = 1; i <= 7; ++i)
        p.chkWorkdays[i]->setEnabled(workdays);
    for (QRadioButton *o : p.optDirection)
        o->setEnabled(direction);
    if (!chooseSooner)
        return;
    if (opened) {
        p.optDirection[0]->setChecked(true);
    } else if (!direction) {
        // An exclusive group does not let its last checked button be cleared, so exclusivity is
        // switched off while all of them are cleared.
        p.grpDirection->setExclusive(false);
        for (QRadioButton *o : p.optDirection)
            o->setChecked(false);
        p.grpDirection->setExclusive(true);
    }
}

// Finds the binding whose control is this line edit and checks the text as a whole number within
// that setting's min and max. A box with no binding always passes.
bool frmOptions::checkNumberBox(QLineEdit *box) const
{
    for (const OptionBinding &b : m_bindings) {
        const auto *line = std::get_if<QLineEdit *>(&b.control);
        if (line && *line == box) {
            const SettingDef &def = settingDef(b.setting);
            return IsPosIntOK(box, def.max, def.min);
        }
    }
    return true;
}

bool frmOptions::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        auto *box = qobject_cast<QLineEdit *>(watched);
        // Losing focus to a popup or to another window is not treated as leaving the box, so no
        // check runs then.
        if (box && reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
            checkNumberBox(box);
    }
    // The event is passed on, never consumed, so the box still gets its normal focus-out handling.
    return QDialog::eventFilter(watched, event);
}

// OK checks the number boxes again (a box whose page was left through the explorer bar kept
// its text), showing the page of the first that fails.
bool frmOptions::numberBoxesOk()
{
    for (QLineEdit *box : std::as_const(m_numberBoxes)) {
        if (checkNumberBox(box))
            continue;
        // The failing box's page is shown first, so that giving it focus makes it visible.
        for (int page = 0; page < OptionsPages::Count; ++page)
            if (m_pages->frames[page]->isAncestorOf(box))
                showPage(page);
        box->setFocus();
        return false;
    }
    return true;
}

bool frmOptions::workdaysMissing() const
{
    const OptionsPages &p = *m_pages;
    // With neither adjustment checked, no work day is needed.
    if (!p.chkDateAdjust->isChecked() && !p.chkHolidays->isChecked())
        return false;
    // Work days are missing only when none of chkWorkdays[1] to chkWorkdays[7] is checked.
    for (int i = 1; i <= 7; ++i)
        if (p.chkWorkdays[i]->isChecked())
            return false;
    return true;
}

void frmOptions::storeSettings(int from, int to) const
{
    // The end is limited to the number of bindings, so a to value past the end is harmless.
    for (int i = from; i < to && i < m_bindings.size(); ++i)
        m_bindings[i].store();
}

void frmOptions::cmdOK_Click()
{
    ProcGuard guard(QStringLiteral("cmdOK_Click"), kModule);
    PlaySound(QStringLiteral("Click"));
    // Either failure stops OK before anything is stored.
    if (!numberBoxesOk() || !fieldNamesOk())
        return;
    // These first bindings are stored before the work-day check. They stay stored even if the user
    // fixes nothing and then cancels.
    storeSettings(0, kStoredFirst);
    if (workdaysMissing()) {
        // What was stored takes effect at once, as after OK.
        App().events().announceStored();
        ShowMessage(QStringLiteral("cmdOK_Click"), kModule, MsgExclamation | MsgNoLog,
            GetMessage(9057), 9057);
        showPage(OptionsPages::HolidaysAndWorkdays);
        return;
    }
    // The names are changed before the other settings are stored, so that a file open
    // elsewhere leaves them as they were.
    const bool rename
        = m_fieldNames.size() == UserFieldNames::Count && fieldNames() != m_fieldNames;
    // If the rename fails, the window stays open and the other settings are not stored, but
    // m_outcome.reopened is already true.
    if (rename && !renameUserFields())
        return;
    storeSettings(kStoredFirst, int(m_bindings.size()));
    m_outcome.saved = true;
    // Open windows apply what they show of the settings now, not at the next start.
    App().events().announceStored();
    if (rename) {
        ShowMessage(QStringLiteral("cmdOK_Click"), kModule, MsgOk | MsgNoLog,
            GetMessage(3294) + QLatin1Char(' ') + GetMessage(3544), 3294);
        // The caller sees restart and sets OpenedFromMainForm so that the program starts again
        // with the new names.
        App().setOpenedFromMainForm(true);
        m_outcome.restart = true;
    }
    accept();
}

void frmOptions::cmdSetOptions_Click()
{
    PlaySound(QStringLiteral("Click"));
    // The callback lets the override dialog call BarSecurity on this window.
    frmAdminOverride override(
        m_db, m_throttle, [this](bool flag) { BarSecurity(flag); }, this);
    override.exec();
}

void frmOptions::cmdFind_Click()
{
    PlaySound(QStringLiteral("Click"));
    FileDialogRequest request;
    request.title = QStringLiteral("Find Report Designer Executable File");
    request.filterName = QStringLiteral("Report Designer Program (*)");
    request.pattern = QStringLiteral("*");
    request.directory = App().ProgramFolder();
    const QString path = Ui().openFileName(request);
    // An empty path means nothing was chosen, so the current path is kept.
    if (!path.isEmpty())
        m_pages->txtReportGeneratorPathAndFileName->setText(path);
}

void frmOptions::cmdHolidays_Click()
{
    PlaySound(QStringLiteral("Click"));
    // The list is modeless and is deleted when closed; as a child of this window it also goes when
    // the options window goes.
    auto *holidays = new frmHolidayList(m_db, this);
    holidays->setAttribute(Qt::WA_DeleteOnClose);
    holidays->setWindowModality(Qt::NonModal);
    holidays->show();
}

void frmOptions::cmdColor_Click(int index)
{
    QPushButton *button = m_pages->cmdColor[size_t(index)];
    // The picker opens on the button's current colour. If nothing is chosen, the button keeps its
    // colour.
    const auto chosen = Ui().colour(ColourToRgb(ButtonColour(button), button));
    if (chosen)
        SetButtonColour(button, ColourFromRgb(*chosen));
}
