/*
 * Steps one at a time through the words that a SpellChecker, held by reference, does not know.
 * begin loads the text and shows the first unknown word. Each button acts on the current word
 * through the checker and then advances; the dialog is accepted when no word is left, and rejected
 * by Cancel. showCurrent redraws the whole text for each word so earlier changes appear, then
 * marks the word and lists suggestions. text gives the checked text with its changes.
 */
#include "frmSpelling.h"

#include "ImageList.h"
#include "SpellChecker.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

frmSpelling::frmSpelling(SpellChecker &checker, QWidget *parent)
    : QDialog(parent)
    , m_checker(checker)
{
    setObjectName(QStringLiteral("frmSpelling"));
    setWindowTitle(QStringLiteral("Spelling"));
    setWindowIcon(imgListMain().icon(QStringLiteral("SPELL")));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    buildWindow();
}

void frmSpelling::buildWindow()
{
    lblNotInDictionary = new QLabel(QStringLiteral("Not in dictionary:"));
    txtContext = new QTextEdit;
    txtContext->setObjectName(QStringLiteral("txtContext"));
    txtContext->setReadOnly(true);
    txtContext->setMinimumSize(320, 70);
    txtContext->setMaximumHeight(110);
    txtChangeTo = new QLineEdit;
    txtChangeTo->setObjectName(QStringLiteral("txtChangeTo"));
    lstSuggestions = new QListWidget;
    lstSuggestions->setObjectName(QStringLiteral("lstSuggestions"));
    lstSuggestions->setMinimumHeight(80);
    lstSuggestions->setMaximumHeight(130);
    // Choosing a suggestion copies it into Change to. A double click then changes the word with
    // it, because the click has already made that suggestion current.
    connect(lstSuggestions, &QListWidget::currentTextChanged, txtChangeTo, &QLineEdit::setText);
    connect(lstSuggestions, &QListWidget::itemDoubleClicked, this, &frmSpelling::change);

    cmdChange = addButton(QStringLiteral("cmdChange"), QStringLiteral("&Change"),
        QStringLiteral("Replace the word with the text of Change to"));
    cmdIgnore = addButton(QStringLiteral("cmdIgnore"), QStringLiteral("&Ignore"),
        QStringLiteral("Leave this word as it is"));
    cmdIgnoreAll = addButton(QStringLiteral("cmdIgnoreAll"), QStringLiteral("Ignore A&ll"),
        QStringLiteral("Leave every occurrence of this word as it is"));
    cmdAdd = addButton(QStringLiteral("cmdAdd"), QStringLiteral("&Add"),
        QStringLiteral("Add this word to your personal word list"));
    cmdCancel = addButton(QStringLiteral("cmdCancel"), QStringLiteral("Cancel"),
        QStringLiteral("Stop checking the spelling"));
    SetButtonPicture(QStringLiteral("ADD"), cmdAdd);
    SetButtonPicture(QStringLiteral("CANCEL"), cmdCancel);
    connect(cmdChange, &QPushButton::clicked, this, &frmSpelling::change);
    connect(cmdIgnore, &QPushButton::clicked, this, &frmSpelling::advance);
    connect(cmdIgnoreAll, &QPushButton::clicked, this, &frmSpelling::ignoreAll);
    connect(cmdAdd, &QPushButton::clicked, this, &frmSpelling::addWord);
    // Cancel rejects the dialog, which tells it apart from a check that ran to the end.
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QVBoxLayout;
    for (QPushButton *button : { cmdIgnore, cmdIgnoreAll, cmdAdd, cmdChange })
        buttons->addWidget(button);
    buttons->addStretch(1);
    buttons->addWidget(cmdCancel);

    auto *grid = new QGridLayout(this);
    grid->addWidget(lblNotInDictionary, 0, 0);
    grid->addWidget(txtContext, 1, 0);
    grid->addWidget(new QLabel(QStringLiteral("Change &to:")), 2, 0);
    grid->addWidget(txtChangeTo, 3, 0);
    grid->addWidget(new QLabel(QStringLiteral("Suggestio&ns:")), 4, 0);
    grid->addWidget(lstSuggestions, 5, 0);
    // The button column spans rows 1 to 5 beside the text, fields and list.
    grid->addLayout(buttons, 1, 1, 5, 1);
    // The labels are created inline, so they are found by their grid position to set their buddies
    // for the Alt keys.
    static_cast<QLabel *>(grid->itemAtPosition(2, 0)->widget())->setBuddy(txtChangeTo);
    static_cast<QLabel *>(grid->itemAtPosition(4, 0)->widget())->setBuddy(lstSuggestions);
    // Enter leaves the word as it is: a change is always a deliberate click.
    cmdIgnore->setDefault(true);
    adjustSize();
}

QPushButton *frmSpelling::addButton(const QString &name, const QString &caption, const QString &tip)
{
    auto *button = new QPushButton(caption);
    button->setObjectName(name);
    button->setToolTip(tip);
    button->setAutoDefault(false);
    return button;
}

bool frmSpelling::begin(const QString &text)
{
    // Answers false when the checker finds no word to query; nothing is shown then.
    m_checker.setText(text);
    if (!m_checker.next())
        return false;
    showCurrent();
    return true;
}

QString frmSpelling::text() const
{
    return m_checker.text();
}

void frmSpelling::advance()
{
    // When no word is left the dialog is accepted, so exec returns Accepted; Cancel returns
    // Rejected.
    if (m_checker.next())
        showCurrent();
    else
        accept();
}

void frmSpelling::showCurrent()
{
    const SpellChecker::Word &word = m_checker.current();
    // The whole text is reloaded so the changes made so far appear. The word's start and length
    // are offsets in that text.
    txtContext->setPlainText(m_checker.text());
    QTextCursor cursor(txtContext->document());
    cursor.setPosition(word.start);
    cursor.setPosition(word.start + word.length, QTextCursor::KeepAnchor);
    QTextCharFormat marked;
    marked.setForeground(QColor(Qt::red));
    marked.setFontWeight(QFont::Bold);
    cursor.mergeCharFormat(marked);
    cursor.clearSelection();
    txtContext->setTextCursor(cursor);
    txtContext->ensureCursorVisible();

    lblNotInDictionary->setText(QStringLiteral("Not in dictionary: \"%1\"").arg(word.text));
    lstSuggestions->clear();
    const QStringList suggestions = m_checker.suggestions();
    lstSuggestions->addItems(suggestions);
    // With no suggestions, a disabled placeholder is listed and Change to keeps the word itself.
    // Otherwise row 0 becomes current and fills Change to through the connection set up in
    // buildWindow.
    if (suggestions.isEmpty()) {
        lstSuggestions->addItem(QStringLiteral("(no suggestions)"));
        lstSuggestions->item(0)->setFlags(Qt::NoItemFlags);
        txtChangeTo->setText(word.text);
    } else {
        lstSuggestions->setCurrentRow(0);
    }
    // Focus with everything selected, so typing replaces the proposed text.
    txtChangeTo->setFocus();
    txtChangeTo->selectAll();
}

void frmSpelling::change()
{
    const QString replacement = txtChangeTo->text();
    // A replacement equal to the word changes nothing, so the button then acts like Ignore.
    if (replacement != m_checker.current().text)
        m_checker.change(replacement);
    advance();
}

void frmSpelling::ignoreAll()
{
    m_checker.ignoreAll();
    advance();
}

void frmSpelling::addWord()
{
    m_checker.addToDictionary();
    advance();
}
