#pragma once

#include <QHash>
#include <QIcon>
#include <QPixmap>
#include <QString>
#include <QStringList>

class QAbstractButton;

// The program's pictures by key ("OK", "CANCEL", "PASTDUE", ...). A key resolves to an icon of
// the desktop's icon theme when the theme has one, else to one of our own drawings compiled in
// under ":/icons/<key in lower case>.svg". Unknown keys give a null icon.
class ImageList
{
public:
    ImageList();

    // Every key the program uses, in a stable order.
    QStringList keys() const { return m_order; }
    bool contains(const QString &key) const { return m_themeNames.contains(key); }

    QIcon icon(const QString &key) const;
    QPixmap pixmap(const QString &key, int size) const;

private:
    void add(const QString &key, const QStringList &themeNames);
    QIcon resolve(const QString &key) const;

    QStringList m_order;
    QHash<QString, QStringList> m_themeNames;
    mutable QHash<QString, QIcon> m_cache;
};

// The shared picture list of the whole program.
ImageList &imgListMain();

// Gives a button the picture of a key from the shared list; a key without a picture leaves the
// button without one.
void SetButtonPicture(const QString &key, QAbstractButton *button);
