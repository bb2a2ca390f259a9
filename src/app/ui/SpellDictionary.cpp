/*
 * Wraps a Hunspell object built from an .aff/.dic pair and adds the personal word list on top.
 * When the files are missing the object stays unloaded: every word then passes check and no
 * suggestions come. The personal file is read into Hunspell at construction, and addToPersonal
 * appends to it.
 */
#include "SpellDictionary.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTextStream>
#include <hunspell.hxx>

SpellDictionary::SpellDictionary(const QString &base, const QString &personalList)
    : m_personalList(personalList)
{
    const QString aff = base + QStringLiteral(".aff");
    const QString dic = base + QStringLiteral(".dic");
    // For the base "/x/en_US", both "/x/en_US.aff" and "/x/en_US.dic" must be readable.
    if (!QFileInfo(aff).isReadable() || !QFileInfo(dic).isReadable())
        return;
    m_hunspell = std::make_unique<Hunspell>(
        QFile::encodeName(aff).constData(), QFile::encodeName(dic).constData());
    // The personal words are loaded only after Hunspell exists, since loadPersonal uses it
    // directly.
    loadPersonal();
}

SpellDictionary::~SpellDictionary() = default;

QString SpellDictionary::defaultBase()
{
    return QStringLiteral("/usr/share/hunspell/en_US");
}

QString SpellDictionary::defaultPersonalList()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
        + QStringLiteral("/personal.dic");
}

bool SpellDictionary::check(const QString &word) const
{
    // An unloaded dictionary accepts every word, so nothing gets flagged.
    return !m_hunspell || m_hunspell->spell(word.toStdString());
}

QStringList SpellDictionary::suggest(const QString &word) const
{
    QStringList list;
    if (!m_hunspell)
        return list;
    for (const std::string &suggestion : m_hunspell->suggest(word.toStdString()))
        list.append(QString::fromStdString(suggestion));
    return list;
}

bool SpellDictionary::addToPersonal(const QString &word)
{
    // The word is accepted in memory even when writing the file fails below.
    if (m_hunspell)
        m_hunspell->add(word.toStdString());
    if (m_personalList.isEmpty())
        return false;
    // Creates the folder on first use if it is missing.
    QDir().mkpath(QFileInfo(m_personalList).path());
    QFile file(m_personalList);
    // Each call appends one line, so a word added twice appears twice.
    if (!file.open(QIODevice::Append | QIODevice::Text))
        return false;
    QTextStream(&file) << word << '\n';
    return true;
}

void SpellDictionary::loadPersonal()
{
    QFile file(m_personalList);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    QTextStream in(&file);
    while (!in.atEnd()) {
        // Lines are trimmed and blank lines skipped.
        const QString word = in.readLine().trimmed();
        if (!word.isEmpty())
            m_hunspell->add(word.toStdString());
    }
}
