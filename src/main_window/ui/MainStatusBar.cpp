/*
 * Builds a status bar of named panels, each a hidden picture label beside a text label, found by
 * key in a hash. Once startClock is called, a timer keeps the date and time panels current.
 */
#include "MainStatusBar.h"

#include "Clock.h"
#include "ImageList.h"
#include "ShortDate.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>

MainStatusBar::MainStatusBar(QWidget *parent)
    : QStatusBar(parent)
{
    setObjectName(QStringLiteral("picStatusBar"));
    setSizeGripEnabled(true);
    addPanel(QStringLiteral("DIR"), 64, true);
    addPanel(QStringLiteral("PASTDUE"), 140, false);
    addPanel(QStringLiteral("DATE"), 80, false);
    addPanel(QStringLiteral("TIME"), 64, false);
    addPanel(QStringLiteral("USER"), 150, false);
}

void MainStatusBar::addPanel(const QString &key, int minimumWidth, bool stretch)
{
    auto *box = new QWidget(this);
    box->setObjectName(key);
    box->setMinimumWidth(minimumWidth);
    auto *layout = new QHBoxLayout(box);
    layout->setContentsMargins(4, 0, 4, 0);
    layout->setSpacing(4);
    Panel panel;
    panel.picture = new QLabel(box);
    panel.picture->setFixedSize(16, 16);
    panel.picture->hide();
    panel.text = new QLabel(box);
    layout->addWidget(panel.picture);
    layout->addWidget(panel.text, 1);
    // Only the stretching panel ("DIR") goes into the left part and takes the spare width. The
    // others are permanent widgets kept at the right edge, in the order they were added.
    if (stretch)
        addWidget(box, 1);
    else
        addPermanentWidget(box);
    m_panels.insert(key, panel);
}

QString MainStatusBar::panelText(const QString &key) const
{
    const auto it = m_panels.constFind(key);
    // An unknown key answers an empty string.
    return it == m_panels.cend() ? QString() : it->text->text();
}

QString MainStatusBar::panelPicture(const QString &key) const
{
    return m_panels.value(key).pictureKey;
}

void MainStatusBar::setPanel(const QString &key, const QString &text, const QString &picture)
{
    auto it = m_panels.find(key);
    if (it == m_panels.end())
        return;
    it->text->setText(text);
    // An empty picture keeps the one already shown, and the same key is not loaded again. Once
    // shown, a picture stays visible.
    if (!picture.isEmpty() && picture != it->pictureKey) {
        it->pictureKey = picture;
        it->picture->setPixmap(imgListMain().pixmap(picture, 16));
        it->picture->show();
    }
}

void MainStatusBar::startClock()
{
    // The timer is made once; later calls only restart it.
    if (!m_clock) {
        m_clock = new QTimer(this);
        m_clock->setInterval(ClockInterval);
        connect(m_clock, &QTimer::timeout, this, &MainStatusBar::showClock);
    }
    // Showing at once fills the panels before the first tick, one interval later.
    showClock();
    m_clock->start();
}

void MainStatusBar::showClock()
{
    const QDateTime now = Clock::now();
    setPanel(QStringLiteral("DATE"), ShortDateText(now.date()));
    setPanel(QStringLiteral("TIME"), ShortTimeText(now.time()));
}
