#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTextEdit;
class SpellChecker;

// The spelling dialog: shows each unknown word of a text in its context with suggestions, and
// changes it, ignores it (once or always) or adds it to the personal word list. It closes by
// itself (accepted) after the last word; Cancel closes it rejected, keeping the changes made.
class frmSpelling : public QDialog
{
    Q_OBJECT
public:
    explicit frmSpelling(SpellChecker &checker, QWidget *parent = nullptr);

    // Loads a text and shows its first unknown word; false when the text has none (the dialog
    // then needs not be shown).
    bool begin(const QString &text);
    // The text with the changes made so far.
    QString text() const;

private:
    void buildWindow();
    QPushButton *addButton(const QString &name, const QString &caption, const QString &tip);
    // Shows the next unknown word, or accepts the dialog at the end.
    void advance();
    void showCurrent();
    void change();
    void ignoreAll();
    void addWord();

    SpellChecker &m_checker;
    QLabel *lblNotInDictionary = nullptr;
    QTextEdit *txtContext = nullptr;
    QLineEdit *txtChangeTo = nullptr;
    QListWidget *lstSuggestions = nullptr;
    QPushButton *cmdChange = nullptr;
    QPushButton *cmdIgnore = nullptr;
    QPushButton *cmdIgnoreAll = nullptr;
    QPushButton *cmdAdd = nullptr;
    QPushButton *cmdCancel = nullptr;
};
