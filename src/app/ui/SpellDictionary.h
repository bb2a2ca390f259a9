#pragma once

#include <QString>
#include <QStringList>
#include <memory>

class Hunspell;

// A Hunspell dictionary with the user's personal word list. Words added to the personal list
// are kept in a plain text file, one word a line, and loaded again with the dictionary.
class SpellDictionary
{
public:
    // base: the dictionary's path without extension ("/usr/share/hunspell/en_US" for
    // en_US.aff and en_US.dic). personalList: the personal word list file (may not exist yet).
    SpellDictionary(const QString &base, const QString &personalList);
    ~SpellDictionary();
    SpellDictionary(const SpellDictionary &) = delete;
    SpellDictionary &operator=(const SpellDictionary &) = delete;

    // The installed English dictionary and the list in the user's data folder.
    static QString defaultBase();
    static QString defaultPersonalList();

    // False when the dictionary files are missing or unreadable.
    bool isLoaded() const { return m_hunspell != nullptr; }
    bool check(const QString &word) const;
    QStringList suggest(const QString &word) const;
    // Accepts the word from now on and appends it to the personal list; false when the list
    // cannot be written (the word is still accepted for this run).
    bool addToPersonal(const QString &word);

private:
    void loadPersonal();

    std::unique_ptr<Hunspell> m_hunspell;
    QString m_personalList;
};
