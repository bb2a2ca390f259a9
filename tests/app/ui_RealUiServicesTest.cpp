/*
 * Tests the real UI services: shell failure codes, opening files, starting programs, and the modal
 * message, input, colour and help windows. whenModal sets a timer that waits for the modal window
 * a call opens and then answers it, so the blocking call under test can return. RealServices swaps
 * the real services in for one test and puts the previous ones back when it goes out of scope.
 */
#include "Helpers.h"
#include "Messages.h"
#include "RealUiServices.h"
#include "TestSettings.h"
#include "frmErrHandler.h"
#include "frmHelp.h"

#include <QApplication>
#include <QColorDialog>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace
{

// Runs an action on the modal window of the given class as soon as it is open.
template <typename Window> void whenModal(std::function<void(Window *)> action)
{
    // The function is held by a shared pointer that its own lambda captures, so each try can
    // schedule the next; the first try is queued with no delay and runs once the call under test
    // runs an event loop.
    auto poll = std::make_shared<std::function<void()>>();
    *poll = [action, poll] {
        if (auto *window = qobject_cast<Window *>(QApplication::activeModalWidget())) {
            action(window);
            return;
        }
        // No matching modal window yet, so try again in 10 ms, for as long as none appears.
        QTimer::singleShot(10, [poll] { (*poll)(); });
    };
    QTimer::singleShot(0, [poll] { (*poll)(); });
}

// Real services installed for the test, the scripted ones (and settings) restored after.
struct RealServices {
    TestSettings settings;
    RealUiServices real;
    UiServices *previous = nullptr;
    RealServices()
    {
        settings.start();
        // SetUi returns the services it replaces; the destructor puts them back while real and
        // settings are still alive, since members are destroyed only after the destructor body.
        previous = SetUi(&real);
    }
    ~RealServices() { SetUi(previous); }
};

} // namespace

TEST(RealUiServices, ShellFailureCodesFollowTheTarget)
{
    QTemporaryDir dir;
    QFile existing(dir.filePath("report.unknownextension"));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.close();
    // A missing target gives 2 whether it is written as a local path, a file URL or a Windows
    // path; an existing file with an unknown extension and an unknown scheme both give 31.
    const QList<std::pair<QString, int>> cases {
        { dir.filePath("missing.pdf"), 2 },
        { QUrl::fromLocalFile(dir.filePath("missing.pdf")).toString(), 2 },
        { "C:\\Calidora\\missing.pdf", 2 },
        { existing.fileName(), 31 },
        { "nosuchscheme://example/page", 31 },
    };
    for (const auto &[target, code] : cases)
        EXPECT_EQ(RealUiServices::shellFailureCode(target), code) << target.toStdString();
}

TEST(RealUiServices, OpeningAMissingFileAnswersFileNotFound)
{
    RealUiServices real;
    QTemporaryDir dir;
    EXPECT_EQ(real.shellOpen(dir.filePath("gone.pdf")), 2);
}

TEST(RealUiServices, RunOfAMissingFileShowsMessage402)
{
    RealServices services;
    QTemporaryDir dir;
    QString shown;
    whenModal<frmErrHandler>([&shown](frmErrHandler *window) {
        // The description is read before OK is clicked, because the click closes the window and
        // lets Run return.
        shown = window->findChild<QLabel *>("txtDescription")->text();
        QTest::mouseClick(window->findChild<QPushButton *>("cmdOK"), Qt::LeftButton);
    });
    ::Run(dir.filePath("gone.pdf"));
    EXPECT_EQ(shown, "The specified file was not found.");
}

TEST(RealUiServices, StartProgramStartsWithoutAShell)
{
    RealUiServices real;
    QTemporaryDir dir;
    // If a shell read this name, the semicolon would split it into a second command; no file named
    // injected afterwards shows that none did.
    const QString marker = dir.filePath("started; touch injected");
    EXPECT_TRUE(real.startProgram("/usr/bin/touch", { marker }));
    QElapsedTimer waited;
    waited.start();
    // The program runs on its own, so the test waits up to 5 seconds for the file, checking every
    // 20 ms.
    while (!QFile::exists(marker) && waited.elapsed() < 5000)
        QTest::qWait(20);
    EXPECT_TRUE(QFile::exists(marker)) << "the whole argument is one file name";
    EXPECT_FALSE(QFile::exists(dir.filePath("injected")));
    // A program that does not exist gives false.
    EXPECT_FALSE(real.startProgram(dir.filePath("no-such-program"), {}));
}

TEST(RealUiServices, MessageWindowAnswersTheButtonPressed)
{
    RealServices services;
    whenModal<frmErrHandler>([](frmErrHandler *window) {
        QTest::mouseClick(window->findChild<QPushButton *>("cmdNo"), Qt::LeftButton);
    });
    // The button clicked decides the answer, so cmdNo gives AnsNo.
    EXPECT_EQ(ShowMessage("Form_Load", "frmCalidora", MsgYesNo | MsgQuestion | MsgNoLog,
                  GetMessage(3509), 3509),
        AnsNo);
}

TEST(RealUiServices, InputBoxAnswersTheTextOrNothingWhenCancelled)
{
    RealServices services;
    whenModal<QInputDialog>([](QInputDialog *dialog) {
        dialog->setTextValue("Acme Calibration");
        dialog->accept();
    });
    EXPECT_EQ(Ui().inputBox("The Company Name has not been entered.", "Company name", ""),
        std::optional<QString>("Acme Calibration"));
    whenModal<QInputDialog>([](QInputDialog *dialog) { dialog->reject(); });
    // Cancelling gives no value, even when a default text was offered.
    EXPECT_EQ(Ui().inputBox("Prompt", "Title", "x"), std::nullopt);
}

TEST(RealUiServices, AQuestionIsNotOwnedByAWindowAlreadyClosed)
{
    RealServices services;
    // A log-in window answered a moment ago: hidden, to be deleted once the events run, and
    // still named active until the window system says otherwise.
    QPointer<QDialog> closing = new QDialog;
    // WA_DeleteOnClose makes close schedule the deletion, and the second setActiveWindow keeps the
    // closed window named active, as a window answered a moment ago would be.
    closing->setAttribute(Qt::WA_DeleteOnClose);
    closing->show();
    QApplication::setActiveWindow(closing);
    ASSERT_TRUE(QTest::qWaitForWindowActive(closing));
    closing->close();
    QApplication::setActiveWindow(closing);
    QWidget *owner = nullptr;
    whenModal<QInputDialog>([&owner](QInputDialog *dialog) {
        owner = dialog->parentWidget();
        dialog->setTextValue("Acme Calibration");
        dialog->accept();
    });
    EXPECT_EQ(Ui().inputBox("The Company Name has not been entered.", "Company name", ""),
        std::optional<QString>("Acme Calibration"));
    // The input dialog may have no parent or some other parent, but not the closed window.
    EXPECT_TRUE(owner == nullptr || owner != closing.data());
    // The QPointer is null if the window was already deleted, and deleting null does nothing.
    delete closing.data();
}

TEST(RealUiServices, ColourDialogAnswersRgb)
{
    RealServices services;
    whenModal<QColorDialog>([](QColorDialog *dialog) {
        dialog->setCurrentColor(QColor(0x12, 0x34, 0x56));
        dialog->accept();
    });
    // The answer is 0xRRGGBB, with red 0x12 in the high byte, the other way round from the BGR
    // values that ColourFromBgr reads.
    EXPECT_EQ(Ui().colour(0xC0FFC0), std::optional<quint32>(0x123456));
    whenModal<QColorDialog>([](QColorDialog *dialog) { dialog->reject(); });
    EXPECT_EQ(Ui().colour(0xC0FFC0), std::nullopt);
}

TEST(RealUiServices, HelpOpensFreeStandingOrOverAModalWindow)
{
    RealServices services;
    ShowHelp(62);
    // Help is found among the top-level widgets by object name; the cast gives both returns one
    // pointer type.
    auto *help = qobject_cast<frmHelp *>([] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == "frmHelp" && w->isVisible())
                return w;
        return static_cast<QWidget *>(nullptr);
    }());
    ASSERT_TRUE(help);
    EXPECT_EQ(help->currentFile(), "find.html");
    EXPECT_FALSE(help->isModal());

    // From a message window (modal), help comes over it and can be used.
    bool wasModal = false;
    whenModal<frmErrHandler>([&wasModal](frmErrHandler *window) {
        // The inner wait starts only once the message window is open, and it matches only a
        // frmHelp that is the active modal widget, so wasModal shows that help opened modal over
        // the message.
        whenModal<frmHelp>([&wasModal](frmHelp *shown) {
            wasModal = true;
            EXPECT_EQ(shown->currentFile(), "msg_input.html");
            shown->close();
        });
        QTest::mouseClick(window->findChild<QPushButton *>("cmdHelp"), Qt::LeftButton);
        QTest::mouseClick(window->findChild<QPushButton *>("cmdOK"), Qt::LeftButton);
    });
    EXPECT_EQ(
        ShowMessage("txtCost", "frmRecord", MsgOk | MsgNoLog, GetMessage(9061), 9061, 9061), AnsOk);
    EXPECT_TRUE(wasModal);
}
