/*
 * Draws a few 16 x 16 shapes and packs each one into the bytes of a single-image, 32-bit ".ico"
 * file. inside() decides for each pixel whether a shape covers it. pixels() turns that into
 * bottom-up BGRA rows in one colour, with every other pixel transparent. icoFile() puts the icon
 * header, the directory entry and the bitmap header in front of those rows.
 */
#include "IconImages.h"

#include <QtEndian>
#include <cstdlib>

namespace
{

constexpr int kSize = 16;

// Coordinates run from 0 to 15, with y = 0 as the top row, because pixels() writes y = 15 first
// and bitmaps store the bottom row first.
bool inside(IconShape shape, int x, int y)
{
    switch (shape) {
    case IconShape::Square:
        return x >= 2 && x <= 13 && y >= 2 && y <= 13;
    case IconShape::Folder:
        return (y >= 4 && y <= 13 && x >= 1 && x <= 14) || (y == 3 && x >= 1 && x <= 6);
    case IconShape::OpenFolder:
        return (y >= 3 && y <= 13 && x >= 1 && x <= 3)
            || (y >= 7 && y <= 13 && x >= y - 6 && x <= 14);
    case IconShape::Dial: {
        // Doubling the coordinates puts the centre at (7.5, 7.5) using whole numbers. At x = 0, dx
        // is -15, and 225 exceeds 169, so the corner pixels stay off.
        const int dx = 2 * x - 15, dy = 2 * y - 15;
        return dx * dx + dy * dy <= 13 * 13;
    }
    case IconShape::Bar:
        return (x >= 6 && x <= 9 && y >= 1 && y <= 14) || (y >= 11 && y <= 14 && x >= 4 && x <= 11);
    case IconShape::Diamond:
        // The same doubled centre is used; the sum of the absolute distances at most 14 gives a
        // diamond whose points are half a pixel short of the edges.
        return std::abs(2 * x - 15) + std::abs(2 * y - 15) <= 14;
    }
    return false;
}

void appendLe16(QByteArray &out, quint16 value)
{
    char bytes[2];
    qToLittleEndian(value, bytes);
    out.append(bytes, 2);
}

void appendLe32(QByteArray &out, quint32 value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

QByteArray pixels(IconShape shape, quint32 colour)
{
    QByteArray out;
    // Rows bottom-up, each pixel blue, green, red, alpha.
    for (int y = kSize - 1; y >= 0; --y) {
        for (int x = 0; x < kSize; ++x) {
            const bool on = inside(shape, x, y);
            // The colour is 0xRRGGBB, so its low byte is blue and comes first. Covered pixels are
            // opaque, and the rest have alpha 0.
            out.append(char(on ? colour & 0xff : 0));
            out.append(char(on ? (colour >> 8) & 0xff : 0));
            out.append(char(on ? (colour >> 16) & 0xff : 0));
            out.append(char(on ? 0xff : 0));
        }
    }
    return out;
}

} // namespace

const QList<IntrinsicIcon> &IconImages::intrinsic()
{
    static const QList<IntrinsicIcon> icons = {
        { QStringLiteral("Default.ico"), IconShape::Square, 0x808080,
            { QStringLiteral("Default") } },
        { QStringLiteral("Open.ico"), IconShape::OpenFolder, 0xE0B030, { QStringLiteral("Open") } },
        { QStringLiteral("Closed.ico"), IconShape::Folder, 0xE0B030, { QStringLiteral("Closed") } },
        { QStringLiteral("Gauge.ico"), IconShape::Dial, 0x2060C0,
            { QStringLiteral("Gauge"), QStringLiteral("Meter"), QStringLiteral("Indicator") } },
        { QStringLiteral("Caliper.ico"), IconShape::Bar, 0x409040,
            { QStringLiteral("Caliper"), QStringLiteral("Micrometer"), QStringLiteral("Ruler") } },
        { QStringLiteral("Thermometer.ico"), IconShape::Bar, 0xC03030,
            { QStringLiteral("Thermometer"), QStringLiteral("Thermocouple") } },
        { QStringLiteral("Scale.ico"), IconShape::Diamond, 0x8040A0,
            { QStringLiteral("Scale"), QStringLiteral("Balance"), QStringLiteral("Torque") } },
    };
    return icons;
}

QByteArray IconImages::icoFile(IconShape shape, quint32 colour)
{
    const QByteArray image = pixels(shape, colour);
    // 16 rows of 16 bits, each padded to 4 bytes, give 64 bytes. The mask is all zeros, so alpha
    // alone decides what shows.
    const int maskBytes = kSize * 4; // one bit per pixel, rows padded to 32 bits
    // 40 + 1024 (16 x 16 x 4) + 64 = 1128 bytes.
    const int bitmapBytes = 40 + image.size() + maskBytes;

    QByteArray out;
    appendLe16(out, 0); // reserved
    appendLe16(out, 1); // icon
    appendLe16(out, 1); // one image
    out.append(char(kSize)).append(char(kSize)).append(char(0)).append(char(0));
    appendLe16(out, 1); // planes
    appendLe16(out, 32); // bits per pixel
    appendLe32(out, quint32(bitmapBytes));
    // 6 bytes of icon header plus one 16-byte directory entry come before the bitmap.
    appendLe32(out, 22); // offset of the image
    appendLe32(out, 40); // BITMAPINFOHEADER
    appendLe32(out, kSize);
    appendLe32(out, kSize * 2); // colour and mask halves
    appendLe16(out, 1);
    appendLe16(out, 32);
    appendLe32(out, 0); // no compression
    // The image size field covers the colour pixels and the mask together, excluding the 40-byte
    // header.
    appendLe32(out, quint32(image.size() + maskBytes));
    for (int i = 0; i < 4; ++i)
        appendLe32(out, 0);
    out.append(image);
    out.append(QByteArray(maskBytes, '\0'));
    return out;
}
