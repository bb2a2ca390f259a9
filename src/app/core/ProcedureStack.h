#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <vector>

// One entry of the procedure trace.
struct Procedure {
    QString Name;
    QString Module;
    Procedure *NextProc = nullptr; // the entry below, or null
};

// The chain of procedures running now. Every procedure that can fail enters on entry and exits
// at its single way out (use ProcGuard); the error report shows StackText().
class ProcedureStack
{
public:
    ProcedureStack();
    ~ProcedureStack();

    // Pushes a new entry and returns it.
    Procedure *EnterProc(const QString &name, const QString &module);
    // False when the stack is empty; pops and answers true when the top has that name.
    // Otherwise a programming error: shows a plain system message and ends the program
    // (through the mismatch handler).
    bool ExitProc(const QString &name);
    // The top entry, or null.
    const Procedure *Top() const;
    int Depth() const { return static_cast<int>(m_entries.size()); }
    // "Name in Module" CR LF per entry, innermost first.
    QString StackText() const;
    // Drops every entry (shutdown).
    void Clear();

    // What ends the program after a mismatch; by default exits with status 1. Tests replace it.
    void setMismatchHandler(std::function<void()> handler) { m_onMismatch = std::move(handler); }

private:
    std::vector<std::unique_ptr<Procedure>> m_entries;
    std::function<void()> m_onMismatch;
};

// The trace of the run.
ProcedureStack &Procedures();

// Enters a procedure for the lifetime of the guard: ProcGuard g("Form_Load", "frmCalidora");
class ProcGuard
{
public:
    ProcGuard(const QString &name, const QString &module);
    ~ProcGuard();
    ProcGuard(const ProcGuard &) = delete;
    ProcGuard &operator=(const ProcGuard &) = delete;

private:
    QString m_name;
};
