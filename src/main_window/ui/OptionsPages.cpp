/*
 * Builds the options window's eighteen pages as group boxes owned by the given widget and keeps a
 * pointer to each control in public members. The constructor first makes every frame with its bold
 * caption and plain description label. The build steps then create controls through small
 * factories (check, text, button, list, options) and place them with addWidget, addRow or directly
 * in a frame's vertical layout. addRow merges consecutive rows into one form by looking at the
 * layout's last item, so the order of placement shapes each page. A few pages move their
 * description label after placing their controls, and a closing stretch keeps every page's content
 * at the top.
 */
#include "OptionsPages.h"

#include "Messages.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace
{

// Indexed by page number. caption() and pageOf() both read it, so an entry's position here is its
// page's number everywhere, including in the frame's object name and the description's message
// number.
const char *const kCaptions[OptionsPages::Count] = {
    "Administrator Override",
    "Enable Audit Trail",
    "Date Formatting",
    "Command Button Appearance",
    "Company Information",
    "Currency Symbol",
    "Set Report Designer Path",
    "Pass/Fail Comment Length",
    "User Defined Fields",
    "Backups",
    "Holidays and Workdays",
    "Delete Items",
    "Program Startup",
    "Controlled Form",
    "Data Grid Appearance",
    "Miscellaneous",
    "Form Styles",
    "Early Warning Interval",
};

// Page p's description is message kFirstDescription + p, so page 10 shows message 3280.
constexpr int kFirstDescription = 3270;
// Each user-defined field name box accepts at most this many characters.
constexpr int kFieldNameLength = 30;

// frame() gives every frame a QVBoxLayout, so the cast only holds for frames made there.
QVBoxLayout *pageLayout(QGroupBox *frame)
{
    return static_cast<QVBoxLayout *>(frame->layout());
}

} // namespace

// Every frame must exist before the build steps run, because they index frames[page] and parent
// their controls to it.
OptionsPages::OptionsPages(QWidget *owner)
{
    for (int page = 0; page < Count; ++page)
        frame(page, owner);
    buildGeneralPages();
    buildButtonPage();
    buildTextPages();
    buildFieldNamePage();
    buildHolidayPage();
    buildControlledFormPage();
    buildGridPage();
    buildMiscellaneousPages();
    // Added after all build steps, so the stretch sits below every control and pushes them to the
    // top; added earlier, later controls would land beneath it.
    for (QGroupBox *f : frames)
        pageLayout(f)->addStretch();
}

QString OptionsPages::caption(int page)
{
    // Numbers below 0 or from Count up give an empty string instead of reading past the table.
    return page >= 0 && page < Count ? QString::fromLatin1(kCaptions[page]) : QString();
}

int OptionsPages::pageOf(const QString &caption)
{
    // Linear search with an exact, case-sensitive comparison; a caption that differs in case or
    // spacing gives -1.
    for (int page = 0; page < Count; ++page)
        if (caption == QLatin1String(kCaptions[page]))
            return page;
    return -1;
}

QGroupBox *OptionsPages::frame(int page, QWidget *owner)
{
    // The object name carries the page number, so page 3 is fraOptions3, and its description label
    // below becomes lblDesc3.
    auto *f = new QGroupBox(caption(page), owner);
    f->setObjectName(QStringLiteral("fraOptions%1").arg(page));
    // The frame's font is made bold for its caption; children take that font, so the description
    // and each control turn bold off again.
    QFont bold = f->font();
    bold.setBold(true);
    f->setFont(bold);
    auto *layout = new QVBoxLayout(f);
    layout->setSpacing(8);
    // Each page's layout starts with its description label as the first item; some build steps
    // later move it.
    auto *desc = new QLabel(GetMessage(kFirstDescription + page), f);
    desc->setObjectName(QStringLiteral("lblDesc%1").arg(page));
    desc->setWordWrap(true);
    QFont plain = desc->font();
    plain.setBold(false);
    desc->setFont(plain);
    layout->addWidget(desc);
    frames[page] = f;
    lblDesc[page] = desc;
    return f;
}

// Controls take the page's plain font (the frame's caption is bold).
static void plainFont(QWidget *w)
{
    QFont font = w->font();
    font.setBold(false);
    w->setFont(font);
}

QCheckBox *OptionsPages::check(int page, const QString &name, const QString &caption)
{
    // The control is parented to the frame but not placed; the caller picks addWidget, addRow or a
    // layout of its own.
    auto *box = new QCheckBox(caption, frames[page]);
    box->setObjectName(name);
    plainFont(box);
    return box;
}

QLineEdit *OptionsPages::text(int page, const QString &name, int maxLength)
{
    auto *box = new QLineEdit(frames[page]);
    box->setObjectName(name);
    plainFont(box);
    // A maxLength of 0, the default, leaves the line edit's own limit in place.
    if (maxLength > 0)
        box->setMaxLength(maxLength);
    return box;
}

QPushButton *OptionsPages::button(int page, const QString &name, const QString &caption)
{
    auto *b = new QPushButton(caption, frames[page]);
    b->setObjectName(name);
    // Without auto-default, giving this button focus does not make it the button that Enter
    // presses in the options window.
    b->setAutoDefault(false);
    plainFont(b);
    return b;
}

QListWidget *OptionsPages::list(int page, const QString &name, const QStringList &entries)
{
    auto *l = new QListWidget(frames[page]);
    l->setObjectName(name);
    plainFont(l);
    // Items are added before the height is computed, because sizeHintForRow(0) needs a first row.
    l->addItems(entries);
    // The height shows every entry without scrolling: with 20-pixel rows, five entries and a
    // one-pixel frame it is 20*5 + 2 + 2 = 104.
    l->setFixedHeight(l->sizeHintForRow(0) * int(entries.size()) + 2 * l->frameWidth() + 2);
    return l;
}

QButtonGroup *OptionsPages::options(
    int page, const QString &name, const QStringList &captions, QRadioButton **buttons)
{
    // The group is a QObject child of the frame, so it is freed with the frame.
    auto *group = new QButtonGroup(frames[page]);
    group->setObjectName(QStringLiteral("grp") + name);
    // buttons must have room for captions.size() pointers. Each option's id is its index, so the
    // group's checked id is the chosen option's index.
    for (int i = 0; i < captions.size(); ++i) {
        auto *option = new QRadioButton(captions[i], frames[page]);
        // Names follow the name argument: Direction gives grpDirection, optDirection_0 and
        // optDirection_1.
        option->setObjectName(QStringLiteral("opt%1_%2").arg(name).arg(i));
        plainFont(option);
        group->addButton(option, i);
        // The radio buttons are not put in any layout here; each build step arranges them.
        buttons[i] = option;
    }
    return group;
}

// Rows that follow each other share one form, so that their boxes line up.
void OptionsPages::addRow(int page, const QString &label, QWidget *control)
{
    QVBoxLayout *layout = pageLayout(frames[page]);
    // Only a form that is the layout's very last item is reused. On page 4 the Address row starts
    // a new form after the name box, and the City row added next joins that form, so their labels
    // line up.
    QLayoutItem *last = layout->count() > 0 ? layout->itemAt(layout->count() - 1) : nullptr;
    auto *form = last ? qobject_cast<QFormLayout *>(last->layout()) : nullptr;
    if (!form) {
        form = new QFormLayout;
        form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
        layout->addLayout(form);
    }
    auto *l = new QLabel(label, frames[page]);
    plainFont(l);
    // As buddy of its label, the control gets focus from a mnemonic in the label text.
    l->setBuddy(control);
    form->addRow(l, control);
}

void OptionsPages::addWidget(int page, QWidget *control)
{
    // Appends below everything placed so far, so a following addRow starts a fresh form.
    pageLayout(frames[page])->addWidget(control);
}

void OptionsPages::buildGeneralPages()
{
    cmdSetOptions = button(0, QStringLiteral("cmdSetOptions"), QStringLiteral("&Set Options"));
    cmdSetOptions->setToolTip(QStringLiteral("Display the administrator's override form"));
    // Added directly with left alignment, so the button keeps its own width instead of filling the
    // page.
    pageLayout(frames[0])->addWidget(cmdSetOptions, 0, Qt::AlignLeft);
    chkAuditing = check(1, QStringLiteral("chkAuditing"), QStringLiteral("Enable audit trail"));
    addWidget(1, chkAuditing);
    chkUseMMYYYY
        = check(2, QStringLiteral("chkUseMMYYYY"), QStringLiteral("Use MM/YYYY date format "));
    addWidget(2, chkUseMMYYYY);
}

void OptionsPages::buildButtonPage()
{
    // The entries' order gives their indices, from 0 for None to 4 for Frame.
    lstBorderStyle = list(3, QStringLiteral("lstBorderStyle"),
        { QStringLiteral("None"), QStringLiteral("Client Edge "),
            QStringLiteral("Dialog Modal Frame"), QStringLiteral("Static Edge"),
            QStringLiteral("Frame") });
    addWidget(3, lstBorderStyle);
    chkUseBtnGradient
        = check(3, QStringLiteral("chkUseBtnGradient"), QStringLiteral("Use gradient button"));
    chkUseThemeGradient
        = check(3, QStringLiteral("chkUseThemeGradient"), QStringLiteral("Use theme colors"));
    addWidget(3, chkUseBtnGradient);
    addWidget(3, chkUseThemeGradient);
    lstGradientOrientation = list(3, QStringLiteral("lstGradientOrientation"),
        { QStringLiteral("Vertical"), QStringLiteral("Horizontal") });
    addWidget(3, lstGradientOrientation);
}

void OptionsPages::buildTextPages()
{
    txtCompanyName = text(4, QStringLiteral("txtCompanyName"));
    addWidget(4, txtCompanyName);
    // The description label serves as the name box's label: it is the box's buddy, and the box
    // sits right under it without a form row.
    lblDesc[4]->setBuddy(txtCompanyName);
    txtCompanyAddress = text(4, QStringLiteral("txtCompanyAddress"));
    // The Address and City rows follow each other, so addRow puts both in one form.
    addRow(4, QStringLiteral("Address:"), txtCompanyAddress);
    txtCityStateZip = text(4, QStringLiteral("txtCityStateZip"));
    addRow(4, QStringLiteral("City State, Zip:"), txtCityStateZip);

    txtCurrencySymbol = text(5, QStringLiteral("txtCurrencySymbol"));
    addRow(5, QStringLiteral("Local Currency Symbol:"), txtCurrencySymbol);

    txtReportGeneratorPathAndFileName
        = text(6, QStringLiteral("txtReportGeneratorPathAndFileName"));
    addRow(6, QStringLiteral("Report Designer Executable Path"), txtReportGeneratorPathAndFileName);
    cmdFind = button(6, QStringLiteral("cmdFind"), QStringLiteral("&Browse"));
    // The Browse button gets its own row below the path, pushed to the right edge.
    auto *browse = new QHBoxLayout;
    browse->addStretch();
    browse->addWidget(cmdFind);
    pageLayout(frames[6])->addLayout(browse);

    // At most three characters, so values up to 999 can be typed.
    txtMinCommentLen = text(7, QStringLiteral("txtMinCommentLen"), 3);
    addRow(7, QStringLiteral("Minimum Comment Length:"), txtMinCommentLen);
    // Two characters, so that a typed 10 reaches the range check instead of being cut to 1.
    txtNumberOfBackupCopies = text(9, QStringLiteral("txtNumberOfBackupCopies"), 2);
    addRow(9, QStringLiteral("Number of backup copies to keep (9 max):"), txtNumberOfBackupCopies);
    // Two characters allow intervals up to 99 days.
    txtEarlyWarningInterval = text(17, QStringLiteral("txtEarlyWarningInterval"), 2);
    addRow(17, QStringLiteral("Early Warning Interval (Days):"), txtEarlyWarningInterval);
    // The form's grow policy would stretch these fields across the page; the cap keeps the short
    // number boxes narrow.
    for (QLineEdit *box : { txtMinCommentLen, txtNumberOfBackupCopies, txtEarlyWarningInterval })
        box->setMaximumWidth(60);
}

void OptionsPages::buildFieldNamePage()
{
    // txtFieldName has four slots, so the page gets four rows in one form: txtFieldName0 to
    // txtFieldName3, labelled User Field 1 to User Field 4.
    for (int i = 0; i < int(txtFieldName.size()); ++i) {
        txtFieldName[i] = text(8, QStringLiteral("txtFieldName%1").arg(i), kFieldNameLength);
        addRow(8, QStringLiteral("User Field %1:").arg(i + 1), txtFieldName[i]);
    }
}

void OptionsPages::buildHolidayPage()
{
    static const char *const days[]
        = { "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday" };
    auto *workdays = new QLabel(QStringLiteral("Workdays"), frames[10]);
    addWidget(10, workdays);
    auto *grid = new QGridLayout;
    // Only indices 1 to 7 are filled, and chkWorkdays[0] stays null. The grid has four columns, so
    // Friday (i = 6) goes to row (6-1)/4 = 1, column (6-1)%4 = 1.
    for (int i = 1; i <= 7; ++i) {
        chkWorkdays[i]
            = check(10, QStringLiteral("chkWorkdays%1").arg(i), QString::fromLatin1(days[i - 1]));
        grid->addWidget(chkWorkdays[i], (i - 1) / 4, (i - 1) % 4);
    }
    pageLayout(frames[10])->addLayout(grid);
    chkHolidays = check(10, QStringLiteral("chkHolidays"), QStringLiteral("Avoid Holidays"));
    chkDateAdjust
        = check(10, QStringLiteral("chkDateAdjust"), QStringLiteral("Avoid non-work days"));
    addWidget(10, chkHolidays);
    addWidget(10, chkDateAdjust);
    // optDirection has room for both options: Do sooner gets id 0 and Do later id 1.
    grpDirection = options(10, QStringLiteral("Direction"),
        { QStringLiteral("Do sooner"), QStringLiteral("Do later") }, optDirection.data());
    auto *direction = new QHBoxLayout;
    for (QRadioButton *o : optDirection)
        direction->addWidget(o);
    direction->addStretch();
    pageLayout(frames[10])->addLayout(direction);
    cmdHolidays = button(10, QStringLiteral("cmdHolidays"), QStringLiteral("&Edit Holiday List"));
    auto *row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(cmdHolidays);
    pageLayout(frames[10])->addLayout(row);
    // The description ("Adjust due dates") heads the adjustment boxes.
    pageLayout(frames[10])->removeWidget(lblDesc[10]);
    // After the removal the layout holds the Workdays label, the grid and then the adjustment
    // boxes, so index 2 puts the description just above Avoid Holidays.
    pageLayout(frames[10])->insertWidget(2, lblDesc[10]);
}

void OptionsPages::buildControlledFormPage()
{
    // Page 13 alternates check boxes and text rows, and each addRow after an addWidget starts its
    // own form.
    chkUseContForm = check(
        13, QStringLiteral("chkUseContForm"), QStringLiteral("Use controlled Calidora form"));
    addWidget(13, chkUseContForm);
    txtFormTitle = text(13, QStringLiteral("txtFormTitle"));
    addRow(13, QStringLiteral("Form Title:"), txtFormTitle);
    chkShowIssued = check(13, QStringLiteral("chkShowIssued"), QStringLiteral("Show Issued"));
    chkShowCompleted
        = check(13, QStringLiteral("chkShowCompleted"), QStringLiteral("Show Completed"));
    chkShowHistory = check(13, QStringLiteral("chkShowHistory"), QStringLiteral("Show History"));
    for (QCheckBox *box : { chkShowIssued, chkShowCompleted, chkShowHistory })
        addWidget(13, box);
    // The memo caption row follows the check boxes, so it gets a new form instead of joining the
    // Form Title row's form.
    txtMemoFieldCaption = text(13, QStringLiteral("txtMemoFieldCaption"));
    addRow(13, QStringLiteral("Memo Field Caption:"), txtMemoFieldCaption);
    // Created now but placed only after its description label has been moved to the end of the
    // page.
    txtformNumber = text(13, QStringLiteral("txtformNumber"));
    // The description ("Form number (printed in lower right corner)") labels the last box.
    pageLayout(frames[13])->removeWidget(lblDesc[13]);
    addWidget(13, lblDesc[13]);
    addWidget(13, txtformNumber);
    // As buddy, the description label passes a mnemonic in its text to the form number box.
    lblDesc[13]->setBuddy(txtformNumber);
}

void OptionsPages::buildGridPage()
{
    // cmdColor[0] and cmdColor[1] share one row above the grid-line boxes.
    cmdColor[0] = button(14, QStringLiteral("cmdColor0"), QStringLiteral("Alternate Row Color"));
    cmdColor[1] = button(14, QStringLiteral("cmdColor1"), QStringLiteral("Background Color"));
    auto *colours = new QHBoxLayout;
    colours->addWidget(cmdColor[0]);
    colours->addWidget(cmdColor[1]);
    pageLayout(frames[14])->addLayout(colours);
    chkUseGridLines
        = check(14, QStringLiteral("chkUseGridLines"), QStringLiteral("Show grid lines"));
    chkAlphaBlend
        = check(14, QStringLiteral("chkAlphaBlend"), QStringLiteral("Alpha-blend selection"));
    addWidget(14, chkUseGridLines);
    addWidget(14, chkAlphaBlend);
    // The header styles get ids 0 to 3 in listed order; their buttons are placed only after the
    // description has been moved.
    grpGridStyle = options(14, QStringLiteral("GridStyle"),
        { QStringLiteral("Windows 3D"), QStringLiteral("Flat"), QStringLiteral("Windows XP"),
            QStringLiteral("Office 2003") },
        optGridStyle.data());
    // The description ("Grid Header Appearance") heads the header styles.
    pageLayout(frames[14])->removeWidget(lblDesc[14]);
    addWidget(14, lblDesc[14]);
    // One header style per line, under the moved description.
    for (QRadioButton *o : optGridStyle)
        addWidget(14, o);
}

void OptionsPages::buildMiscellaneousPages()
{
    chkDeleteOldItems = check(
        11, QStringLiteral("chkDeleteOldItems"), QStringLiteral("Permit deletion of old items"));
    addWidget(11, chkDeleteOldItems);
    chkLastFile
        = check(12, QStringLiteral("chkLastFile"), QStringLiteral("Load last data file used"));
    addWidget(12, chkLastFile);
    chkConfirmChanges = check(
        15, QStringLiteral("chkConfirmChanges"), QStringLiteral("Confirm changes before saving"));
    chkUseSound = check(15, QStringLiteral("chkUseSound"), QStringLiteral("Use sound"));
    chkShowToolTips
        = check(15, QStringLiteral("chkShowToolTips"), QStringLiteral("Show tool tips"));
    for (QCheckBox *box : { chkConfirmChanges, chkUseSound, chkShowToolTips })
        addWidget(15, box);
    // Page 16 holds only the four style options, stacked under the description in id order 0 to 3.
    grpFormStyle = options(16, QStringLiteral("FormStyle"),
        { QStringLiteral("Office XP"), QStringLiteral("Office 2003"), QStringLiteral("MS Money"),
            QStringLiteral("Regular") },
        optFormStyle.data());
    for (QRadioButton *o : optFormStyle)
        addWidget(16, o);
}
