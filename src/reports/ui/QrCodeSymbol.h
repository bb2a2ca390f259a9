#pragma once

#include <QByteArray>
#include <QString>

class QPainter;
class QRectF;

// A QR code symbol of a text (libqrencode, error correction level M): its modules, and
// painting it as black squares on white with the four-module quiet zone scanners need.
class QrCodeSymbol
{
public:
    explicit QrCodeSymbol(const QString &text);

    bool isNull() const { return m_width == 0; }
    // Modules per side, without the quiet zone.
    int width() const { return m_width; }
    bool isDark(int x, int y) const;

    // Paints the symbol, quiet zone included, as large as fits centred in box.
    void paint(QPainter &painter, const QRectF &box) const;

    static constexpr int QuietZone = 4;

private:
    int m_width = 0;
    QByteArray m_modules; // one byte per module, row by row; bit 0 set for dark
};
