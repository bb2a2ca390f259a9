/*
 * Builds the record-navigation row: four icon buttons that report their move index through
 * moveClicked, a plain-text status label, and a slider that reports its value through sliderMoved.
 * The constructor creates and lays out every child once. setRecordPosition later changes the
 * slider's range and value with its signals blocked, so only a user's drag or click reaches
 * sliderMoved. setRecordName rewrites the four tooltips, and the constructor calls it with a
 * default word.
 */
#include "NavigationRow.h"

#include "ImageList.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>

namespace
{
// Both tables are indexed by move number, so icon i and tip i belong to button i. The order
// (first, next, previous, last) matches the index moveClicked emits, not the left-to-right layout.
const char *const kPictures[4] = { "FIRST", "NEXT", "PREVIOUS", "LAST" };
const char *const kTips[4] = { "First", "Next", "Previous", "Last" };
} // namespace

NavigationRow::NavigationRow(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("NavigationRow"));
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(10, 0, 10, 2);
    grid->setHorizontalSpacing(0);
    grid->setVerticalSpacing(0);
    // Each lambda captures its own copy of i, so a click emits that button's index 0 to 3.
    for (int i = 0; i < 4; ++i) {
        auto *button = new QPushButton(this);
        button->setObjectName(QStringLiteral("cmdMove_%1").arg(i));
        button->setIcon(imgListMain().icon(QString::fromLatin1(kPictures[i])));
        button->setFixedSize(34, 26);
        // NoFocus keeps keyboard focus where it was when a button is clicked.
        button->setFocusPolicy(Qt::NoFocus);
        connect(button, &QPushButton::clicked, this, [this, i] { emit moveClicked(i); });
        m_moves[i] = button;
    }
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("lblStatus"));
    m_status->setFrameShape(QFrame::StyledPanel);
    m_status->setFrameShadow(QFrame::Sunken);
    m_status->setTextFormat(Qt::PlainText);
    m_status->setMinimumWidth(40);
    // An Ignored horizontal policy lets the grid size the label without regard to its text, so
    // long status text cannot widen the row.
    m_status->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    m_status->setFixedHeight(26);
    m_slider = new QSlider(Qt::Horizontal, this);
    m_slider->setObjectName(QStringLiteral("Slider1"));
    // The range is 1..1 until setRecordPosition supplies the record count.
    m_slider->setMinimum(1);
    m_slider->setMaximum(1);
    m_slider->setFocusPolicy(Qt::NoFocus);
    // White at the low end shading to blue at the high end.
    m_slider->setStyleSheet(QStringLiteral(
        "QSlider::groove:horizontal { height: 6px; border: 1px solid #8a9bb5; border-radius: 3px;"
        " background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #ffffff, stop:1 #0000ff); }"
        "QSlider::handle:horizontal { width: 12px; margin: -5px 0; border-radius: 3px;"
        " border: 1px solid #4a5a7a; background: #e8ecf4; }"));
    // valueChanged also fires on changes made in code, which is why setRecordPosition blocks it.
    // The int value is widened to long for the signal.
    connect(m_slider, &QSlider::valueChanged, this,
        [this](int value) { emit sliderMoved(long(value)); });

    // The slider sits in row 0 above the status column only. Column 2 is the only stretching
    // column, so the fixed-size buttons keep their width and the label and slider take the spare
    // space.
    grid->addWidget(m_slider, 0, 2);
    grid->addWidget(m_moves[0], 1, 0);
    grid->addWidget(m_moves[1], 1, 1);
    grid->addWidget(m_status, 1, 2);
    grid->addWidget(m_moves[2], 1, 3);
    grid->addWidget(m_moves[3], 1, 4);
    grid->setColumnStretch(2, 1);
    setRecordName(QStringLiteral("item"));
}

void NavigationRow::setRecordName(const QString &name)
{
    for (int i = 0; i < 4; ++i)
        m_moves[i]->setToolTip(QString::fromLatin1(kTips[i]) + QLatin1Char(' ') + name);
}

void NavigationRow::setStatusText(const QString &text)
{
    m_status->setText(text);
}

void NavigationRow::setRecordPosition(long count, long position)
{
    // The blocker also covers the clamping that a smaller maximum can cause, so neither step is
    // reported as a user move.
    const QSignalBlocker blocker(m_slider);
    // A count of 0 still gives the range 1..1. The long count is narrowed to int.
    m_slider->setMaximum(int(qMax<long>(count, 1)));
    // A position below 1 (no current record) leaves the value as it was, clamped to the new
    // maximum.
    if (position >= 1)
        m_slider->setValue(int(position));
}
