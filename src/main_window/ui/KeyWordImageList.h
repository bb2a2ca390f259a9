#pragma once

#include "IconKeyWords.h"

#include <QIcon>
#include <QList>
#include <QObject>
#include <QString>

class IconHandler;

// The main window's image list of item pictures (ilstTreeView): one picture per key word, in
// load order, read from the ".ico" files of the icon working folder. The item form and the
// item tree choose their pictures from it by the item's description.
class KeyWordImageList : public QObject
{
    Q_OBJECT

public:
    explicit KeyWordImageList(QObject *parent = nullptr);

    // Fills the list again from the data file's icons (see IconHandler::LoadImageList) and
    // tells the pictures' users. Failures are reported under "LoadImageList" and leave the
    // list as it was.
    void LoadImageList(IconHandler &handler, bool rewrite);

    int count() const { return int(m_icons.size()); }
    QStringList keys() const { return m_keyWords.keyWords(); }
    // The picture of a position (from 1) or of a key word; null when there is none.
    QIcon icon(int position) const;
    QIcon icon(const QString &keyWord) const;
    // The position (from 1) of the picture for a text; 0 when the list has no picture for it.
    int FindIconIndex(QStringView text) const { return m_keyWords.FindIconIndex(text); }
    // The picture for a text.
    QIcon iconFor(QStringView text) const { return icon(FindIconIndex(text)); }

signals:
    // The pictures were loaded again.
    void reloaded();

private:
    IconKeyWords m_keyWords;
    QList<QIcon> m_icons;
};
