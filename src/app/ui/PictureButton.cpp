/*
 * Builds a named push button with a caption, a tool tip and a picture from the shared image list.
 */
#include "PictureButton.h"

#include "ImageList.h"

#include <QPushButton>

QPushButton *PictureButton(QWidget *parent, const QString &caption, const QString &name,
    const QString &picture, const QString &toolTip)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setToolTip(toolTip);
    b->setAutoDefault(false);
    SetButtonPicture(picture, b);
    return b;
}
