/*
 * Tests spell checking from the word level up. SpellChecker walks a text word by word against a
 * SpellDictionary built from a base dictionary and a personal word file. frmSpelling shows each
 * unknown word with suggestions, and SpellCheck runs that dialog over the editable text boxes of a
 * window and reports how many it checked. Each test keeps its personal file in its own temporary
 * folder, and answerDialogs answers the modal dialog by clicking buttons on a timer.
 */
#include "Messages.h"
#include "SpellCheck.h"
#include "SpellChecker.h"
#include "SpellDictionary.h"
#include "TestSettings.h"
#include "frmSpelling.h"
#include "Screenshot.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>
#include <functional>
#include <gtest/gtest.h>

namespace
{

// Members are built in declaration order: the folder first, then the path of the personal file
// inside it, then the dictionary that reads that path.
struct Dictionary {
    QTemporaryDir dir;
    QString personal = dir.filePath("personal.dic");
    SpellDictionary dictionary { SpellDictionary::defaultBase(), personal };
};

QStringList unknownWords(SpellChecker &checker, const QString &text)
{
    // setText restarts the walk, and each word next stops at is collected until it returns
    // nothing.
    checker.setText(text);
    QStringList words;
    while (auto word = checker.next())
        words.append(word->text);
    return words;
}

// Answers each spelling dialog that opens by clicking the named buttons in turn.
void answerDialogs(const QStringList &clicks)
{
    // Each 10 ms tick clicks the next named button if a spelling dialog is the active modal
    // widget, clicks nothing otherwise, and schedules another tick until the list is used up.
    auto left = std::make_shared<QStringList>(clicks);
    auto step = std::make_shared<std::function<void()>>();
    *step = [left, step] {
        if (left->isEmpty())
            return;
        if (auto *dialog = qobject_cast<frmSpelling *>(QApplication::activeModalWidget())) {
            QTest::mouseClick(dialog->findChild<QPushButton *>(left->takeFirst()), Qt::LeftButton);
        }
        QTimer::singleShot(10, [step] { (*step)(); });
    };
    QTimer::singleShot(10, [step] { (*step)(); });
}

} // namespace

TEST(SpellChecker, StopsAtEachUnknownWordOnly)
{
    Dictionary d;
    ASSERT_TRUE(d.dictionary.isLoaded());
    SpellChecker checker(d.dictionary);
    // An empty text stops nowhere, and apostrophes inside words or quotes around them do not make
    // a word unknown.
    const QList<std::pair<QString, QStringList>> cases {
        { "", {} },
        { "The gauge was calibrated.", {} },
        { "Teh gauge was calibratd.", { "Teh", "calibratd" } },
        { "Don't skip the micrometer's check.", {} },
        { "Serial AB12CD and 3mm are not words", {} },
        // Codes: no part of a run of characters holding a digit is a word.
        { "Model KE-7295 and wrods", { "wrods" } },
        { "Asset 12-AB/QX, lot XZ-7 okay", {} },
        { "'Quoted' wrods and end-of-line wrods\nnext linne", { "wrods", "wrods", "linne" } },
    };
    for (const auto &[text, expected] : cases)
        EXPECT_EQ(unknownWords(checker, text), expected) << text.toStdString();
}

TEST(SpellChecker, ChangeReplacesTheWordAndGoesOn)
{
    Dictionary d;
    SpellChecker checker(d.dictionary);
    checker.setText("Teh calibraton is due.");
    ASSERT_EQ(checker.next()->text, "Teh");
    // The suggestions are for the word the checker has stopped at.
    EXPECT_TRUE(checker.suggestions().contains("The"));
    checker.change("The");
    ASSERT_EQ(checker.next()->text, "calibraton");
    checker.change("calibration");
    EXPECT_FALSE(checker.next());
    EXPECT_EQ(checker.text(), "The calibration is due.");
    // changes counts the replacements made, two here.
    EXPECT_EQ(checker.changes(), 2);
}

TEST(SpellChecker, IgnoreAllLastsForTheSession)
{
    Dictionary d;
    SpellChecker checker(d.dictionary);
    checker.setText("Calidora checks Calidora items");
    ASSERT_EQ(checker.next()->text, "Calidora");
    checker.ignoreAll();
    EXPECT_FALSE(checker.next());
    // ignoreAll belongs to this checker: it lasts across setText, but a new checker on the same
    // dictionary stops at the word again.
    EXPECT_TRUE(unknownWords(checker, "Calidora again").isEmpty()) << "kept for the next text";
    SpellChecker other(d.dictionary);
    EXPECT_EQ(unknownWords(other, "Calidora"), QStringList { "Calidora" }) << "not kept beyond";
}

TEST(SpellChecker, AddedWordsAreKeptInThePersonalList)
{
    Dictionary d;
    SpellChecker checker(d.dictionary);
    checker.setText("Calidora");
    ASSERT_TRUE(checker.next());
    EXPECT_TRUE(checker.addToDictionary());
    EXPECT_TRUE(unknownWords(checker, "Calidora").isEmpty());
    QFile list(d.personal);
    ASSERT_TRUE(list.open(QIODevice::ReadOnly));
    // The personal file holds only the added word, and a dictionary loaded from it later accepts
    // that word.
    EXPECT_EQ(list.readAll().trimmed(), "Calidora");

    SpellDictionary again(SpellDictionary::defaultBase(), d.personal);
    EXPECT_TRUE(again.check("Calidora")) << "loaded with the dictionary next time";
}

TEST(SpellDictionary, MissingDictionaryIsNotLoaded)
{
    QTemporaryDir dir;
    // A base path with no dictionary files gives a dictionary that is not loaded and suggests
    // nothing.
    SpellDictionary missing(dir.filePath("nothing"), dir.filePath("personal.dic"));
    EXPECT_FALSE(missing.isLoaded());
    EXPECT_TRUE(missing.suggest("wrods").isEmpty());
}

TEST(frmSpelling, ShowsTheWordInContextWithSuggestions)
{
    Dictionary d;
    SpellChecker checker(d.dictionary);
    frmSpelling dialog(checker);
    // begin returns true when the text holds an unknown word, and it sets the dialog up on the
    // first one.
    ASSERT_TRUE(dialog.begin("The micrometer needs a new calibraton sticker."));
    dialog.show();
    auto *context = dialog.findChild<QTextEdit *>("txtContext");
    EXPECT_EQ(context->toPlainText(), "The micrometer needs a new calibraton sticker.");
    auto *suggestions = dialog.findChild<QListWidget *>("lstSuggestions");
    ASSERT_GT(suggestions->count(), 0);
    EXPECT_EQ(suggestions->item(0)->text(), "calibration");
    // The first suggestion is copied into the change-to box, so Change uses it unless the box is
    // edited.
    EXPECT_EQ(dialog.findChild<QLineEdit *>("txtChangeTo")->text(), "calibration");
    SaveScreenshot(&dialog, "spelling");

    QTest::mouseClick(dialog.findChild<QPushButton *>("cmdChange"), Qt::LeftButton);
    EXPECT_EQ(dialog.text(), "The micrometer needs a new calibration sticker.");
    // Changing the last unknown word ends the run with the dialog accepted.
    EXPECT_EQ(dialog.result(), QDialog::Accepted) << "closes after the last word";
    EXPECT_FALSE(dialog.begin("Nothing wrong here.")) << "no dialog for a correct text";
}

TEST(SpellCheck, ChecksEveryEditableTextBoxAndReportsTheCount)
{
    TestSettings settings;
    settings.start();
    QTemporaryDir dir;
    QWidget window;
    window.setObjectName("frmMemo");
    auto *layout = new QVBoxLayout(&window);
    auto *line = new QLineEdit("Gauge needs calibraton");
    auto *memo = new QPlainTextEdit("Needs a new stickr");
    auto *rich = new QTextEdit("All fine");
    auto *empty = new QLineEdit;
    auto *password = new QLineEdit("secrett");
    password->setEchoMode(QLineEdit::Password);
    auto *locked = new QLineEdit("Lockd");
    locked->setReadOnly(true);
    for (QWidget *box :
        std::initializer_list<QWidget *> { line, memo, rich, empty, password, locked })
        layout->addWidget(box);
    window.show();

    // The empty, password and read-only boxes are left out, and the three boxes with text to check
    // stay in layout order.
    EXPECT_EQ(SpellCheckableBoxes(&window), QList<QWidget *>({ line, memo, rich }));
    // Traced: Change turns calibraton into calibration in the first box, Ignore passes over stickr
    // in the memo, and the rich box has nothing unknown, so all three count as checked, giving 3
    // and message 273.
    answerDialogs({ "cmdChange", "cmdIgnore" });
    EXPECT_EQ(SpellCheck(&window, QString(), dir.filePath("personal.dic")), 3);
    EXPECT_EQ(line->text(), "Gauge needs calibration");
    EXPECT_EQ(memo->toPlainText(), "Needs a new stickr");
    EXPECT_EQ(password->text(), "secrett");
    EXPECT_EQ(locked->text(), "Lockd");
    ASSERT_EQ(settings.ui.messageIds(), QList<long> { 273 });
    EXPECT_EQ(settings.ui.lastMessage()->description,
        "3 text boxes were checked, spell check was successfully completed.");
    EXPECT_EQ(settings.ui.lastMessage()->style & 0x70, 0u) << "no icon";
}

TEST(SpellCheck, CancelStopsAndKeepsTheChangesMade)
{
    TestSettings settings;
    settings.start();
    QTemporaryDir dir;
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *first = new QLineEdit("calibraton wrods");
    auto *second = new QLineEdit("Anothr");
    layout->addWidget(first);
    layout->addWidget(second);
    window.show();

    // Cancel at wrods, the second word of the first box, ends the run: the change already made
    // stays, the second box is never reached, the count is 0 and no summary message is shown.
    answerDialogs({ "cmdChange", "cmdCancel" });
    EXPECT_EQ(SpellCheck(&window, QString(), dir.filePath("personal.dic")), 0);
    EXPECT_EQ(first->text(), "calibration wrods");
    EXPECT_EQ(second->text(), "Anothr");
    EXPECT_TRUE(settings.ui.messageIds().isEmpty());
}

TEST(SpellCheck, MissingDictionaryShows9108)
{
    TestSettings settings;
    settings.start();
    QTemporaryDir dir;
    QLineEdit box("Teh");
    // A base dictionary that cannot be loaded shows 9108 before any dialog opens, and the text is
    // left as it was.
    EXPECT_EQ(SpellCheck(&box, dir.filePath("none"), dir.filePath("personal.dic")), 0);
    EXPECT_EQ(settings.ui.messageIds(), QList<long> { 9108 });
    EXPECT_EQ(box.text(), "Teh");
}

TEST(frmSpelling, EnterIgnoresTheWordAndNeverChangesIt)
{
    Dictionary d;
    SpellChecker checker(d.dictionary);
    frmSpelling dialog(checker);
    ASSERT_TRUE(dialog.begin("Teh gauge"));
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    // Ignore, not Change, is the default button, so Return passes the word over.
    EXPECT_TRUE(dialog.findChild<QPushButton *>("cmdIgnore")->isDefault());
    EXPECT_FALSE(dialog.findChild<QPushButton *>("cmdChange")->isDefault());
    QTest::keyClick(&dialog, Qt::Key_Return);
    EXPECT_EQ(dialog.text(), "Teh gauge");
    EXPECT_EQ(dialog.result(), QDialog::Accepted) << "the only word was passed over";
}

TEST(SpellCheck, BoxesMarkedAsHoldingCodesAreSkipped)
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *description = new QLineEdit("Torque wrench");
    auto *model = new QLineEdit("KE-7295");
    // A box marked this way is left out even though it is editable and holds text.
    SetSkippedBySpellCheck(model);
    layout->addWidget(description);
    layout->addWidget(model);
    EXPECT_EQ(SpellCheckableBoxes(&window), QList<QWidget *>({ description }));
}
