/*
 * Ties each option setting to one control on the options pages. load writes the stored value into
 * the control and store reads it back, with std::visit choosing the handling by the kind of
 * control held. OptionBindings lists the pairs. Colour buttons keep their value in a dynamic
 * property that SetButtonColour writes and ButtonColour reads.
 */
#include "OptionBinding.h"

#include "ColourValue.h"
#include "OptionsPages.h"
#include "cApp.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace
{

const char *const kColourProperty = "optionColour";

// Merges the lambdas into one overload set, so one std::visit call can handle every kind of
// control.
template <class... Ts> struct Overloaded : Ts... {
    using Ts::operator()...;
};
template <class... Ts> Overloaded(Ts...) -> Overloaded<Ts...>;

bool isNumber(Setting id)
{
    return settingDef(id).type == SettingType::Int;
}

// Chooses the option of an index; an index without an option clears the group.
void chooseOption(QButtonGroup *group, int index)
{
    if (QAbstractButton *option = group->button(index)) {
        option->setChecked(true);
        return;
    }
    // An exclusive group will not let its checked button be unchecked, so exclusivity is lifted
    // while all buttons are cleared and then restored.
    group->setExclusive(false);
    for (QAbstractButton *b : group->buttons())
        b->setChecked(false);
    group->setExclusive(true);
}

} // namespace

void OptionBinding::load() const
{
    const QVariant value = App().value(setting);
    // A list takes the stored number as its current row, and a button group chooses the option
    // whose id is the stored number.
    std::visit(Overloaded {
                   [&](QCheckBox *box) { box->setChecked(value.toBool()); },
                   [&](QLineEdit *box) { box->setText(value.toString()); },
                   [&](QListWidget *list) { list->setCurrentRow(value.toInt()); },
                   [&](QButtonGroup *group) { chooseOption(group, value.toInt()); },
                   [&](ColourButton c) { SetButtonColour(c.button, value.value<long>()); },
               },
        control);
}

void OptionBinding::store() const
{
    QVariant value;
    std::visit(Overloaded {
                   [&](QCheckBox *box) { value = box->isChecked(); },
                   [&](QLineEdit *box) {
                       // For a number setting the text is stored as an int, so text that is not a
                       // number stores 0.
                       value = isNumber(setting) ? QVariant(box->text().toInt())
                                                 : QVariant(box->text());
                   },
                   [&](QListWidget *list) { value = list->currentRow(); },
                   [&](QButtonGroup *group) {
                       // checkedId is -1 when nothing is chosen. A number setting stores the id as
                       // it is; any other setting stores true only for id 1, so a group with ids 0
                       // and 1 maps to false and true.
                       const int id = group->checkedId();
                       value = isNumber(setting) ? QVariant(id) : QVariant(id == 1);
                   },
                   [&](ColourButton c) { value = QVariant::fromValue(ButtonColour(c.button)); },
               },
        control);
    App().setValue(setting, value);
}

QList<OptionBinding> OptionBindings(const OptionsPages &p)
{
    using S = Setting;
    using C = OptionBinding::ColourButton;
    // chkWorkdays is used from index 1: DayofWeek1 to DayofWeek7 match indexes 1 to 7.
    return {
        { S::UseAuditTrail, p.chkAuditing },
        { S::UseBtnGradient, p.chkUseBtnGradient },
        { S::UseMMYYYYFormat, p.chkUseMMYYYY },
        { S::CommandBtnBorder, p.lstBorderStyle },
        { S::UseThemeGradient, p.chkUseThemeGradient },
        { S::CommandBtnGradientOrientation, p.lstGradientOrientation },
        { S::CompanyName, p.txtCompanyName },
        { S::CompanyAddress, p.txtCompanyAddress },
        { S::CompanyCityStateZip, p.txtCityStateZip },
        { S::CurrencySymbol, p.txtCurrencySymbol },
        { S::CrystalReportsPath, p.txtReportGeneratorPathAndFileName },
        { S::MinPFCommentLength, p.txtMinCommentLen },
        { S::NumberofBackupCopies, p.txtNumberOfBackupCopies },
        { S::DayofWeek1, p.chkWorkdays[1] },
        { S::DayofWeek2, p.chkWorkdays[2] },
        { S::DayofWeek3, p.chkWorkdays[3] },
        { S::DayofWeek4, p.chkWorkdays[4] },
        { S::DayofWeek5, p.chkWorkdays[5] },
        { S::DayofWeek6, p.chkWorkdays[6] },
        { S::DayofWeek7, p.chkWorkdays[7] },
        { S::AdjustHolidays, p.chkHolidays },
        { S::AdjustWorkdays, p.chkDateAdjust },
        { S::AdjustLater, p.grpDirection },
        { S::DeleteOldItems, p.chkDeleteOldItems },
        { S::UseLastFile, p.chkLastFile },
        { S::UseControlledForm, p.chkUseContForm },
        { S::FormTitle, p.txtFormTitle },
        { S::FormIssued, p.chkShowIssued },
        { S::ShowCompleted, p.chkShowCompleted },
        { S::ShowHistory, p.chkShowHistory },
        { S::MemoFieldCaption, p.txtMemoFieldCaption },
        { S::FormNumber, p.txtformNumber },
        { S::GridAlternateRowColor, C { p.cmdColor[0] } },
        { S::GridBackground, C { p.cmdColor[1] } },
        { S::ShowGridLines, p.chkUseGridLines },
        { S::GridAlphaBlendSelection, p.chkAlphaBlend },
        { S::GridStyle, p.grpGridStyle },
        { S::ConfirmChanges, p.chkConfirmChanges },
        { S::UseSounds, p.chkUseSound },
        { S::ShowToolTips, p.chkShowToolTips },
        { S::CommandBarStyle, p.grpFormStyle },
        { S::EarlyWarningInterval, p.txtEarlyWarningInterval },
    };
}

void SetButtonColour(QPushButton *button, long value)
{
    // The raw value is kept on the button, so ButtonColour returns it unchanged, whatever colour
    // it resolves to with the palette.
    button->setProperty(kColourProperty, QVariant::fromValue(qlonglong(value)));
    const QColor colour = ColourFromValue(value, button->palette());
    // Text is white on dark colours (lightness under 128) and black otherwise, so the caption
    // stays readable.
    const QColor text = colour.lightness() < 128 ? Qt::white : Qt::black;
    button->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2;"
                                         " border: 1px solid palette(dark); padding: 6px; }")
                              .arg(colour.name(), text.name()));
}

long ButtonColour(const QPushButton *button)
{
    // A button never given a colour has no property and reads as 0.
    return long(button->property(kColourProperty).toLongLong());
}

quint32 ColourToRgb(long value, const QPushButton *button)
{
    // Masks off the alpha byte, leaving 0xRRGGBB.
    return ColourFromValue(value, button->palette()).rgb() & 0xFFFFFFu;
}

long ColourFromRgb(quint32 rgb)
{
    // Swaps the first and third bytes, so 0x112233 becomes 0x332211.
    return long(((rgb & 0xFFu) << 16) | (rgb & 0xFF00u) | ((rgb >> 16) & 0xFFu));
}
