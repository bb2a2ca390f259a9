/*
 * Keeps the run's procedure trace as a vector of owned entries, each linked to the one below
 * through NextProc so StackText can walk from the top down. ProcGuard pushes on construction and
 * pops by name on destruction, so guards must end in reverse order of creation.
 */
#include "ProcedureStack.h"

#include "UiServices.h"

#include <cstdlib>

ProcedureStack::ProcedureStack()
    : m_onMismatch([] { std::exit(1); })
{
}

ProcedureStack::~ProcedureStack() = default;

Procedure *ProcedureStack::EnterProc(const QString &name, const QString &module)
{
    auto entry = std::make_unique<Procedure>();
    entry->Name = name;
    entry->Module = module;
    // The link points at an owned object, which stays in place when the vector grows because only
    // the unique_ptrs move.
    entry->NextProc = m_entries.empty() ? nullptr : m_entries.back().get();
    m_entries.push_back(std::move(entry));
    return m_entries.back().get();
}

bool ProcedureStack::ExitProc(const QString &name)
{
    if (m_entries.empty())
        return false;
    const Procedure *top = m_entries.back().get();
    if (top->Name == name) {
        m_entries.pop_back();
        return true;
    }
    // A name not on top means pushes and pops went out of order. The default handler ends the
    // program; if a test handler returns instead, the entry stays on the stack.
    Ui().systemMessage(QStringLiteral("Error. Trying to pop wrong procedure. ") + "You passed '"
            + name + "'. " + "Current procedure is '" + top->Name + "'.",
        QStringLiteral("Calidora"));
    m_onMismatch();
    return false;
}

const Procedure *ProcedureStack::Top() const
{
    return m_entries.empty() ? nullptr : m_entries.back().get();
}

QString ProcedureStack::StackText() const
{
    QString text;
    for (const Procedure *p = Top(); p; p = p->NextProc)
        text += p->Name + QStringLiteral(" in ") + p->Module + QStringLiteral("\r\n");
    return text;
}

void ProcedureStack::Clear()
{
    m_entries.clear();
}

ProcedureStack &Procedures()
{
    // A function-local static shared by every caller.
    static ProcedureStack stack;
    return stack;
}

ProcGuard::ProcGuard(const QString &name, const QString &module)
    : m_name(name)
{
    Procedures().EnterProc(name, module);
}

ProcGuard::~ProcGuard()
{
    Procedures().ExitProc(m_name);
}
