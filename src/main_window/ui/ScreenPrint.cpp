/*
 * Prints a window snapshot: File_Print runs the print dialog, opens a painter on the printer and
 * passes its viewport to paint, which scales the grabbed picture to fit.
 */
#include "ScreenPrint.h"

#include "UiServices.h"

#include <QPainter>
#include <QPixmap>
#include <QPrinter>
#include <QWidget>

bool ScreenPrint::File_Print(QWidget *window, QPrinter &printer)
{
    if (!window || !Ui().printDialog(printer))
        return false;
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    paint(window, painter, painter.viewport());
    return painter.end();
}

void ScreenPrint::paint(QWidget *window, QPainter &painter, const QRect &page)
{
    const QPixmap picture = window->grab();
    if (picture.isNull() || page.isEmpty())
        return;
    // Fits the picture inside the page with its proportions kept, centred across and pinned to the
    // top: an 800x600 picture on a 4000x5000 page becomes 4000x3000 at the top edge.
    const QSize size = picture.size().scaled(page.size(), Qt::KeepAspectRatio);
    const QRect target(
        page.x() + (page.width() - size.width()) / 2, page.y(), size.width(), size.height());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(target, picture);
}
