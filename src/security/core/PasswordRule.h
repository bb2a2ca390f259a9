#pragma once

#include <QString>
#include <optional>

// The rule every new password (user or database) must pass.
struct PasswordProblem {
    long number = 0; // 9031 illegal character, 9030 not confirmed, 9024 too short
    QString character; // for 9031: the first character outside codes 33 to 126
};

class PasswordRule
{
public:
    static constexpr int MinimumLength = 5;
    static constexpr int MaximumLength = 14; // the boxes' limit

    // The first broken check, in the order: characters, confirmation, length.
    static std::optional<PasswordProblem> check(
        const QString &password, const QString &confirmation);

    // The text the user is shown for a problem: for 9031 the character, a blank and the
    // catalogue text; otherwise the catalogue text alone.
    static QString text(const PasswordProblem &problem);
};
