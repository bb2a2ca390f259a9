#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// The icons a new data file holds: small 16 x 16 pictures written as ".ico" files, each
// shown for one or more key words ("Default", "Open" and "Closed" are looked up by the
// program itself).
enum class IconShape { Square, Folder, OpenFolder, Dial, Bar, Diamond };

struct IntrinsicIcon {
    QString fileName;
    IconShape shape;
    quint32 colour; // 0xRRGGBB
    QStringList keyWords;
};

class IconImages
{
public:
    static const QList<IntrinsicIcon> &intrinsic();
    // The bytes of a one-image, 32-bit ".ico" file of a shape in a colour.
    static QByteArray icoFile(IconShape shape, quint32 colour);
};
