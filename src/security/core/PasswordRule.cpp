/*
 * Checks a new password against its confirmation and reports only the first broken check, as a
 * catalogue message number.
 */
#include "PasswordRule.h"

#include "Messages.h"

std::optional<PasswordProblem> PasswordRule::check(
    const QString &password, const QString &confirmation)
{
    for (const QChar c : password) {
        // Only printable ASCII other than the space passes: a typed 'é' (code 233) gives 9031 with
        // that character, even when the confirmation also differs.
        if (c.unicode() < 33 || c.unicode() > 126)
            return PasswordProblem { 9031, QString(c) };
    }
    if (password != confirmation)
        return PasswordProblem { 9030, QString() };
    if (password.size() < MinimumLength)
        return PasswordProblem { 9024, QString() };
    return std::nullopt;
}

QString PasswordRule::text(const PasswordProblem &problem)
{
    if (problem.number == 9031)
        return problem.character + QLatin1Char(' ') + GetMessage(9031);
    return GetMessage(problem.number);
}
