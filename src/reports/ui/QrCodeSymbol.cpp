/*
 * Encodes a text as a QR code with libqrencode and paints it. The constructor copies the module
 * grid and frees the library's copy, leaving a null symbol when the text is empty or encoding
 * fails. isDark reads that grid. paint scales the grid plus its quiet zone to the largest square
 * that fits centred in a box.
 */
#include "QrCodeSymbol.h"

#include <QPainter>
#include <QPainterPath>
#include <QRectF>
#include <qrencode.h>

QrCodeSymbol::QrCodeSymbol(const QString &text)
{
    // An empty text gives a null symbol, which paints nothing.
    if (text.isEmpty())
        return;
    const QByteArray utf8 = text.toUtf8();
    // Version 0 lets the library pick the smallest symbol the text fits in; 8-bit mode with case
    // sensitivity keeps the UTF-8 bytes exactly.
    QRcode *code = QRcode_encodeString(utf8.constData(), 0, QR_ECLEVEL_M, QR_MODE_8, 1);
    if (!code)
        return;
    m_width = code->width;
    m_modules = QByteArray(reinterpret_cast<const char *>(code->data), m_width * m_width);
    QRcode_free(code);
}

bool QrCodeSymbol::isDark(int x, int y) const
{
    // Points outside the grid read as light, as the quiet zone is.
    if (x < 0 || y < 0 || x >= m_width || y >= m_width)
        return false;
    return (m_modules.at(y * m_width + x) & 1) != 0;
}

void QrCodeSymbol::paint(QPainter &painter, const QRectF &box) const
{
    if (isNull())
        return;
    const int modules = m_width + 2 * QuietZone;
    // For example, a 25-module symbol needs 33 modules with its quiet zone; in a 100 by 80 box
    // each module is 80 / 33, about 2.42 points, centred across the width.
    const double module = std::min(box.width(), box.height()) / modules;
    const QPointF origin(
        box.center().x() - module * modules / 2, box.center().y() - module * modules / 2);
    painter.save();
    painter.setPen(Qt::NoPen);
    // The white square covers the quiet zone too, so the symbol reads on any background.
    painter.fillRect(QRectF(origin, QSizeF(module * modules, module * modules)), Qt::white);
    // One path of every dark module: the squares join without hairline seams between them.
    QPainterPath dark;
    dark.setFillRule(Qt::WindingFill);
    for (int y = 0; y < m_width; ++y) {
        for (int x = 0; x < m_width; ++x) {
            if (isDark(x, y))
                dark.addRect(origin.x() + (x + QuietZone) * module,
                    origin.y() + (y + QuietZone) * module, module, module);
        }
    }
    // Without antialiasing the module edges stay sharp, which helps scanners.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillPath(dark, Qt::black);
    painter.restore();
}
