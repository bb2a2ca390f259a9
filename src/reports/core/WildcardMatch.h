#pragma once

#include <QString>

// Matches text against a pattern in which '*' stands for any run of characters and '?' for
// any one character, without regard to case. No other character is special.
bool wildcardMatch(QStringView text, QStringView pattern);
