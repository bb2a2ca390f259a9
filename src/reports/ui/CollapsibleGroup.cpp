/*
 * A foldable section widget. The header is a checkable tool button whose toggled signal drives
 * `setExpanded`, which sets the arrow and shows or hides the panel. The button's checked state is
 * the only record of whether the group is open.
 */
#include "CollapsibleGroup.h"

#include <QToolButton>
#include <QVBoxLayout>

CollapsibleGroup::CollapsibleGroup(const QString &key, const QString &caption, QWidget *parent)
    : QWidget(parent)
    , m_header(new QToolButton(this))
    , m_layout(new QVBoxLayout(this))
{
    setObjectName(key);
    m_layout->setContentsMargins(0, 0, 0, 4);
    m_layout->setSpacing(2);
    m_header->setText(caption);
    m_header->setCheckable(true);
    // Groups start expanded, matching the down arrow set below.
    m_header->setChecked(true);
    m_header->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_header->setArrowType(Qt::DownArrow);
    m_header->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    QFont bold = m_header->font();
    bold.setBold(true);
    m_header->setFont(bold);
    m_layout->addWidget(m_header);
    connect(m_header, &QToolButton::toggled, this, &CollapsibleGroup::setExpanded);
}

QString CollapsibleGroup::caption() const
{
    return m_header->text();
}

void CollapsibleGroup::setPanel(QWidget *panel)
{
    m_panel = panel;
    m_layout->addWidget(panel);
    // A panel set while the group is collapsed stays hidden until it is expanded.
    panel->setVisible(isExpanded());
}

bool CollapsibleGroup::isExpanded() const
{
    return m_header->isChecked();
}

void CollapsibleGroup::setExpanded(bool expanded)
{
    // A direct call with a new state emits toggled, which re-enters this method once. The inner
    // `setChecked` changes nothing, so the recursion stops there.
    m_header->setChecked(expanded);
    m_header->setArrowType(expanded ? Qt::DownArrow : Qt::RightArrow);
    if (m_panel)
        m_panel->setVisible(expanded);
}
