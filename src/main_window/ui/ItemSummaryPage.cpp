/*
 * Shows one item read-only: a bold title with a 24-pixel status flag, the last action and next due
 * texts, and a form with one selectable label per name in kFields. The labels are kept in m_values
 * by field name. showItem fills each label from the map entry of the same name, colours the next
 * due text by its DueState and sets the flag picture. showNoItem clears everything. fieldText and
 * nextDueText read back what is currently shown.
 */
#include "ItemSummaryPage.h"

#include "DueDates.h"
#include "DueRule.h"
#include "ImageList.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace
{
// Each name is both a form caption and the key looked up in showItem's map; a name missing from
// the map shows empty.
const QStringList kFields = { QStringLiteral("Description"), QStringLiteral("Manufacturer"),
    QStringLiteral("Model Number"), QStringLiteral("Serial No"), QStringLiteral("Asset Number"),
    QStringLiteral("Custodian"), QStringLiteral("Location"), QStringLiteral("Department"),
    QStringLiteral("Status"), QStringLiteral("Item Type"), QStringLiteral("Contract Agency"),
    QStringLiteral("Action Interval"), QStringLiteral("Procedure") };
} // namespace

ItemSummaryPage::ItemSummaryPage(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ItemSummaryPage"));
    auto *layout = new QVBoxLayout(this);
    auto *header = new QHBoxLayout;
    m_title = new QLabel(this);
    QFont big = m_title->font();
    // The title is 1.4 times the default font size.
    big.setPointSizeF(big.pointSizeF() * 1.4);
    big.setBold(true);
    m_title->setFont(big);
    m_flag = new QLabel(this);
    m_flag->setFixedSize(24, 24);
    header->addWidget(m_flag);
    header->addWidget(m_title, 1);
    layout->addLayout(header);
    m_lastAction = new QLabel(this);
    m_lastAction->setObjectName(QStringLiteral("lblLastAction"));
    m_nextDue = new QLabel(this);
    m_nextDue->setObjectName(QStringLiteral("lblNextDue"));
    layout->addWidget(m_lastAction);
    layout->addWidget(m_nextDue);
    m_form = new QFormLayout;
    m_form->setLabelAlignment(Qt::AlignRight);
    for (const QString &field : kFields) {
        auto *value = new QLabel(this);
        // Selectable so a value can be copied, never edited.
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        m_values.insert(field, value);
        m_form->addRow(field + QLatin1Char(':'), value);
    }
    layout->addLayout(m_form);
    layout->addStretch(1);
}

void ItemSummaryPage::showItem(const QVariantMap &fields, const ItemDates &dates)
{
    // "Item No" goes into the title rather than the form; when it is missing the title reads "Item
    // 0".
    m_title->setText(
        QStringLiteral("Item %1").arg(fields.value(QStringLiteral("Item No")).toLongLong()));
    for (auto it = m_values.begin(); it != m_values.end(); ++it)
        it.value()->setText(fields.value(it.key()).toString());
    m_lastAction->setText(dates.lastAction);
    m_nextDue->setText(dates.nextDue);
    // PastDue and NearDue each get their own bold colour; any other state clears the style sheet
    // back to the default look.
    const QString colour = dates.state == DueState::PastDue ? QStringLiteral("#c00000")
        : dates.state == DueState::NearDue                  ? QStringLiteral("#c06000")
                                                            : QString();
    m_nextDue->setStyleSheet(
        colour.isEmpty() ? QString() : QStringLiteral("color: %1; font-weight: bold;").arg(colour));
    // Asked at 24 pixels to match the fixed size of the flag label.
    const QPixmap flag = imgListMain().pixmap(dates.statusFlag, 24);
    m_flag->setPixmap(flag);
}

void ItemSummaryPage::showNoItem()
{
    m_title->setText(QStringLiteral("No items"));
    for (QLabel *value : std::as_const(m_values))
        value->clear();
    m_lastAction->clear();
    m_nextDue->clear();
    m_flag->clear();
}

QString ItemSummaryPage::fieldText(const QString &field) const
{
    // An unknown field gives a null label and so an empty string.
    const QLabel *value = m_values.value(field);
    return value ? value->text() : QString();
}

QString ItemSummaryPage::nextDueText() const
{
    return m_nextDue->text();
}
