#include "WindowHelpers.h"

#include "Messages.h"
#include "cApp.h"

#include <QApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace
{
const QString Section = QStringLiteral("FormLocations");
// Positions are kept in pixels. The limits are those of the twip-based rules (1000, 100 and 500
// twips) at 15 twips per pixel.
const int OffScreenMargin = 67;
const int FallbackPosition = 7;
const int MinimumSize = 33;

QRect screenArea(const QWidget *window)
{
    QScreen *screen = window->screen() ? window->screen() : QApplication::primaryScreen();
    return screen ? screen->geometry() : QRect(0, 0, 1024, 768);
}

int readInt(const QString &key, const QString &name, int defaultValue)
{
    bool ok = false;
    const int value
        = App().GetSetting(Section, key + name, QString::number(defaultValue)).toInt(&ok);
    return ok ? value : defaultValue;
}

void saveInt(const QString &key, const QString &name, int value)
{
    App().SaveSetting(Section, key + name, QString::number(value));
}

void loadPosition(QWidget *window)
{
    const QString name = window->objectName();
    const int top = readInt(QStringLiteral("FormTop"), name, 0);
    const int left = readInt(QStringLiteral("FormLeft"), name, FallbackPosition);
    const int width = readInt(QStringLiteral("FormWidth"), name, window->width());
    const int height = readInt(QStringLiteral("FormHeight"), name, window->height());
    const std::optional<QRect> placed
        = RestoredGeometry(left, top, width, height, screenArea(window).size());
    if (!placed) {
        CenterForm(window);
        return;
    }
    window->move(placed->topLeft());
    window->resize(placed->size());
}

void savePosition(QWidget *window)
{
    const QString name = window->objectName();
    const QRect frame = window->frameGeometry();
    saveInt(QStringLiteral("FormLeft"), name, frame.left());
    saveInt(QStringLiteral("FormTop"), name, frame.top());
    saveInt(QStringLiteral("FormWidth"), name, window->width());
    saveInt(QStringLiteral("FormHeight"), name, window->height());
}
} // namespace

std::optional<QRect> RestoredGeometry(int left, int top, int width, int height, const QSize &screen)
{
    if (top == 0)
        return std::nullopt;
    if (left < 0 || left > screen.width() - OffScreenMargin)
        left = FallbackPosition;
    if (top < 0 || top > screen.height() - OffScreenMargin)
        top = FallbackPosition;
    return QRect(left, top, std::max(width, MinimumSize), std::max(height, MinimumSize));
}

void FormPosition(const QString &action, QWidget *window)
{
    if (!window || window->isMinimized() || window->isMaximized() || window->isHidden())
        return;
    if (action.compare(QLatin1String("Load"), Qt::CaseInsensitive) == 0)
        loadPosition(window);
    else if (action.compare(QLatin1String("Unload"), Qt::CaseInsensitive) == 0)
        savePosition(window);
}

void CenterForm(QWidget *window)
{
    if (!window)
        return;
    const QRect screen = screenArea(window);
    const QSize size = window->frameGeometry().size();
    window->move(screen.x() + (screen.width() - size.width()) / 2,
        screen.y() + (screen.height() - size.height()) / 2);
}

void ClearToolTips(QWidget *window)
{
    if (!window || App().ShowToolTips())
        return;
    window->setToolTip(QString());
    for (QWidget *child : window->findChildren<QWidget *>())
        child->setToolTip(QString());
}

void MakeTopmost(QWidget *window, bool topmost)
{
    if (!window || window->windowFlags().testFlag(Qt::WindowStaysOnTopHint) == topmost)
        return;
    const bool visible = window->isVisible();
    const QRect geometry = window->geometry();
    window->setWindowFlag(Qt::WindowStaysOnTopHint, topmost);
    if (visible) {
        window->setGeometry(geometry);
        window->show();
    }
}

void InstallActiveWindowName()
{
    SetActiveWindowNameProvider([] {
        QWidget *window = QApplication::activeModalWidget();
        if (!window)
            window = QApplication::activeWindow();
        return window ? window->objectName() : QString();
    });
}
