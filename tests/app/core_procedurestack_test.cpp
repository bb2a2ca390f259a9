/*
 * Exercises the procedure call stack. EnterProc pushes a procedure and its module, ExitProc pops
 * only when the name matches the top, and StackText prints innermost first. A mismatched pop shows
 * a System message and calls the mismatch handler, which by default ends the process. ProcGuard
 * pairs enter and exit with scope on the shared Procedures() stack.
 */
#include "ProcedureStack.h"
#include "ScriptedUiServices.h"

#include <gtest/gtest.h>

TEST(ProcedureStackTest, ThreeDeepInnermostFirst)
{
    ProcedureStack stack;
    EXPECT_EQ(stack.Top(), nullptr);
    EXPECT_FALSE(stack.ExitProc("Anything"));
    Procedure *a = stack.EnterProc("Form_Load", "frmCalidora");
    stack.EnterProc("FillPrimaryRS", "frmCalidora");
    stack.EnterProc("GetHistory", "modCustomAppFunctions");
    EXPECT_EQ(stack.Top()->Name, "GetHistory");
    // NextProc links each entry to the one entered before it, so two hops from the top reach the
    // first procedure.
    EXPECT_EQ(stack.Top()->NextProc->NextProc, a);
    EXPECT_EQ(stack.StackText(),
        "GetHistory in modCustomAppFunctions\r\n"
        "FillPrimaryRS in frmCalidora\r\n"
        "Form_Load in frmCalidora\r\n");
    EXPECT_TRUE(stack.ExitProc("GetHistory"));
    EXPECT_TRUE(stack.ExitProc("FillPrimaryRS"));
    EXPECT_EQ(stack.StackText(), "Form_Load in frmCalidora\r\n");
    EXPECT_TRUE(stack.ExitProc("Form_Load"));
    EXPECT_EQ(stack.Depth(), 0);
    EXPECT_EQ(stack.StackText(), "");
}

TEST(ProcedureStackTest, PoppingTheWrongProcedureEndsTheProgram)
{
    ScriptedUiServices ui;
    ProcedureStack stack;
    int ended = 0;
    stack.setMismatchHandler([&] { ++ended; });
    stack.EnterProc("Form_Load", "frmCalidora");
    // The pop fails because the top is Form_Load; with a handler set, the handler runs once and
    // the process carries on.
    EXPECT_FALSE(stack.ExitProc("cmdOK_Click"));
    EXPECT_EQ(ended, 1);
    const auto shown = ui.shownOf(UiKind::System);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].text,
        "Error. Trying to pop wrong procedure. You passed 'cmdOK_Click'. "
        "Current procedure is 'Form_Load'.|Calidora");
}

TEST(ProcedureStackTest, DefaultMismatchExitsTheProcess)
{
    // EXPECT_EXIT runs the block in a child process, so the default handler's exit code 1 can be
    // checked without ending the test run.
    EXPECT_EXIT(
        {
            ScriptedUiServices ui;
            ProcedureStack stack;
            stack.EnterProc("A", "m");
            stack.ExitProc("B");
        },
        ::testing::ExitedWithCode(1), "");
}

TEST(ProcedureStackTest, GuardEntersAndLeaves)
{
    // Procedures() is shared across tests, so depths are measured from what it already holds.
    const int depth = Procedures().Depth();
    {
        ProcGuard outer("Outer", "modA");
        {
            ProcGuard inner("Inner", "modB");
            EXPECT_EQ(Procedures().Top()->Name, "Inner");
            EXPECT_EQ(Procedures().Depth(), depth + 2);
        }
        EXPECT_EQ(Procedures().Top()->Name, "Outer");
    }
    EXPECT_EQ(Procedures().Depth(), depth);
}
