/*
 * Loads key words and the pictures of their icon files into two lists kept in the same order, so
 * that the index of a key word picks its picture. Lookups by text, by key word or by position all
 * end in icon(int).
 */
#include "KeyWordImageList.h"

#include "IconHandler.h"
#include "Messages.h"
#include "ProcedureStack.h"

#include <QPixmap>

namespace
{

// The picture of an ".ico" file as it is, every size it holds.
QIcon iconOfFile(const QString &path)
{
    QIcon icon(path);
    // QIcon reads lazily; an unreadable file shows as no picture.
    if (icon.availableSizes().isEmpty())
        return {};
    return icon;
}

} // namespace

KeyWordImageList::KeyWordImageList(QObject *parent)
    : QObject(parent)
{
}

void KeyWordImageList::LoadImageList(IconHandler &handler, bool rewrite)
{
    ProcGuard guard(QStringLiteral("LoadImageList"), QStringLiteral("modIconHandler"));
    QList<IconFile> files;
    try {
        files = handler.LoadImageList(rewrite);
    } catch (const std::exception &error) {
        ReportError(QStringLiteral("LoadImageList"), error);
        // Returning before the clear keeps the old pictures and key words when loading fails.
        return;
    }
    QStringList keyWords;
    m_icons.clear();
    for (const IconFile &file : files) {
        keyWords.append(file.keyWord);
        // A file that cannot be read still takes its slot as a null picture, so the key words
        // after it keep their positions.
        m_icons.append(iconOfFile(file.path));
    }
    m_keyWords = IconKeyWords(keyWords);
    emit reloaded();
}

QIcon KeyWordImageList::icon(int position) const
{
    // Positions count from 1: with three pictures, 3 gives m_icons[2]. 0, which FindIconIndex
    // answers for no match, gives a null icon.
    return position >= 1 && position <= m_icons.size() ? m_icons.at(position - 1) : QIcon();
}

QIcon KeyWordImageList::icon(const QString &keyWord) const
{
    const QStringList &keys = m_keyWords.keyWords();
    for (qsizetype i = 0; i < keys.size(); ++i) {
        if (keys.at(i).compare(keyWord, Qt::CaseInsensitive) == 0)
            return icon(int(i) + 1);
    }
    return {};
}
