/*
 * Tests RecordEditor through NameEditor, a subclass over four names whose overrides log each hook
 * call in calls. A test sets current directly, clears calls, and then clicks a command. It checks
 * the logged calls, the label, the slider, the mode, and the beeps that the scripted UI services
 * record as sounds. The ScriptedUiServices object is declared before the editor, so it is
 * installed for the editor's whole life.
 */
#include "RecordEditor.h"
#include "NavigationRow.h"
#include "ScriptedUiServices.h"
#include "SystemBeep.h"

#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <gtest/gtest.h>
#include <stdexcept>

namespace
{

// A record editor over a list of names that writes down which hooks were called.
class NameEditor : public RecordEditor
{
public:
    QStringList names { "Ann", "Bob", "Cid", "Dee" };
    // A zero-based index into names; -1 means no record, which showCurrent shows as an empty
    // label.
    long current = 0;
    QStringList calls;
    bool accept = true;
    bool failSave = false;
    // Both buttons are children of the editor. add is given as the browse command and update as
    // the editing command, and the visibility checks below rely on that split.
    QPushButton *add = new QPushButton(QStringLiteral("&Add"), this);
    QPushButton *update = new QPushButton(QStringLiteral("&Update"), this);

    NameEditor()
    {
        setObjectName(QStringLiteral("NameEditor"));
        setCommandButtons({ add }, { update });
        setMode(Mode::Browse);
        showCurrent();
    }
    void start(Mode mode)
    {
        // The current record is remembered before the mode changes; Cancel returns to it later.
        rememberCurrent();
        setMode(mode);
    }
    using RecordEditor::navigationRow;

protected:
    long recordCount() const override { return names.size(); }
    long recordPosition() const override { return current; }
    void goToRecord(long position) override { current = position; }
    QVariant bookmark() const override { return names.at(current); }
    void goToBookmark(const QVariant &bookmark) override
    {
        // indexOf gives -1 when the name is no longer in the list.
        current = names.indexOf(bookmark.toString());
    }
    void showCurrent() override
    {
        calls.append(QStringLiteral("show"));
        lblStatus()->setText(current >= 0 ? names.at(current) : QString());
        showPosition();
    }
    void modeChanged(Mode) override { calls.append(QStringLiteral("mode")); }
    bool updateAccepted() override
    {
        calls.append(QStringLiteral("accepted"));
        return accept;
    }
    void saveRecord() override
    {
        calls.append(QStringLiteral("save"));
        if (failSave)
            throw std::runtime_error("disk full");
        // A successful save moves to the last name.
        current = names.size() - 1;
    }
    // Receives the exception thrown by saveRecord; the case table expects this call after "save"
    // and before "finished".
    void saveFailed(const std::exception &error) override
    {
        calls.append(QStringLiteral("failed: ") + QString::fromUtf8(error.what()));
    }
    void updateFinished() override { calls.append(QStringLiteral("finished")); }
    void discardPending() override { calls.append(QStringLiteral("discard")); }
    void reportError(const QString &procedure, const std::exception &) override
    {
        calls.append(QStringLiteral("error in ") + procedure);
    }
};

int beeps(const ScriptedUiServices &ui)
{
    int n = 0;
    for (const auto &shown : ui.shownOf(UiKind::Sound))
        n += shown.text == kSystemBeep ? 1 : 0;
    return n;
}

} // namespace

TEST(RecordEditor, MovesStopAtTheEndsWithABeep)
{
    struct Case {
        long from;
        int move; // 0 first, 1 next, 2 previous, 3 last
        QString shown;
        int beeps;
    };
    // With indices 0 to 3, next from 3 and previous from 0 stay where they are and beep once;
    // first and last never beep.
    const Case cases[] = {
        { 2, 0, "Ann", 0 },
        { 1, 1, "Cid", 0 },
        { 3, 1, "Dee", 1 },
        { 2, 2, "Bob", 0 },
        { 0, 2, "Ann", 1 },
        { 0, 3, "Dee", 0 },
    };
    for (const Case &c : cases) {
        ScriptedUiServices ui;
        NameEditor editor;
        editor.current = c.from;
        // Drops the "show" logged by the constructor, so only the calls made by the move are
        // compared.
        editor.calls.clear();
        editor.cmdMove_Click(c.move);
        EXPECT_EQ(editor.lblStatus()->text(), c.shown) << c.from << " move " << c.move;
        EXPECT_EQ(beeps(ui), c.beeps) << c.from << " move " << c.move;
        // Even a move refused at an end redraws exactly once.
        EXPECT_EQ(editor.calls, QStringList { "show" });
        // The slider is one-based, so index 2 (Cid) shows as 3.
        EXPECT_EQ(editor.Slider1()->value(), editor.current + 1);
    }
}

TEST(RecordEditor, TheButtonsAndTheSliderMoveOnlyWhileBrowsing)
{
    ScriptedUiServices ui;
    NameEditor editor;
    editor.show();
    QTest::mouseClick(editor.cmdMove(3), Qt::LeftButton);
    EXPECT_EQ(editor.lblStatus()->text(), QStringLiteral("Dee"));
    // Slider value 2 selects the second name, Bob.
    editor.Slider1()->setValue(2);
    EXPECT_EQ(editor.lblStatus()->text(), QStringLiteral("Bob"));
    // The maximum equals the record count, 4.
    EXPECT_EQ(editor.Slider1()->maximum(), 4);

    editor.start(RecordEditor::Mode::Editing);
    EXPECT_FALSE(editor.add->isVisible());
    EXPECT_TRUE(editor.update->isVisible());
    EXPECT_FALSE(editor.cmdMove(0)->isEnabled());
    EXPECT_FALSE(editor.Slider1()->isEnabled());
    editor.calls.clear();
    editor.cmdMove_Click(3);
    editor.Slider1()->setValue(4);
    // current stays at 1 (Bob, set by the slider), because neither the button nor the slider moves
    // while editing.
    EXPECT_EQ(editor.current, 1);
    EXPECT_TRUE(editor.calls.isEmpty());

    editor.names.clear();
    // With no names and no record, a move in browse mode logs nothing and does not beep.
    editor.current = -1;
    editor.start(RecordEditor::Mode::Browse);
    editor.calls.clear();
    editor.cmdMove_Click(1);
    EXPECT_TRUE(editor.calls.isEmpty());
    EXPECT_EQ(beeps(ui), 0);
}

TEST(RecordEditor, UpdateSavesOnlyAnAcceptedEntry)
{
    struct Case {
        bool accept;
        bool failSave;
        QStringList calls;
        RecordEditor::Mode after;
    };
    // A refused entry saves nothing and stays in Adding. A failed save reports the error and
    // finishes, but stays in Adding. A good save switches to Browse, redraws and then finishes.
    const Case cases[] = {
        { false, false, { "accepted" }, RecordEditor::Mode::Adding },
        { true, true, { "accepted", "save", "failed: disk full", "finished" },
            RecordEditor::Mode::Adding },
        { true, false, { "accepted", "save", "mode", "show", "finished" },
            RecordEditor::Mode::Browse },
    };
    for (const Case &c : cases) {
        ScriptedUiServices ui;
        NameEditor editor;
        editor.start(RecordEditor::Mode::Adding);
        editor.accept = c.accept;
        editor.failSave = c.failSave;
        editor.calls.clear();
        editor.cmdUpdate_Click();
        EXPECT_EQ(editor.calls, c.calls);
        EXPECT_EQ(editor.mode(), c.after);
    }
}

TEST(RecordEditor, CancelReturnsToTheRememberedRecordOrTheFirst)
{
    ScriptedUiServices ui;
    NameEditor editor;
    editor.current = 2;
    editor.start(RecordEditor::Mode::Editing);
    // Moving after start shows that Cancel uses the remembered record (2, Cid), not the current
    // one.
    editor.current = 3;
    editor.calls.clear();
    editor.cmdCancel_Click();
    EXPECT_EQ(editor.calls, (QStringList { "discard", "mode", "show" }));
    EXPECT_EQ(editor.mode(), RecordEditor::Mode::Browse);
    EXPECT_EQ(editor.lblStatus()->text(), QStringLiteral("Cid"));

    // Started with no current record, Cancel falls back to the first name, Ann.
    editor.current = -1;
    editor.start(RecordEditor::Mode::Adding);
    editor.current = 3;
    editor.cmdCancel_Click();
    EXPECT_EQ(editor.lblStatus()->text(), QStringLiteral("Ann"));
}
