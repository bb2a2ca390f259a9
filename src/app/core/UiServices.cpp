/*
 * Keeps the installed UiServices in one file-level pointer; Ui aborts when none is set, and SetUi
 * swaps it.
 */
#include "UiServices.h"

#include <cstdio>
#include <cstdlib>

namespace
{
UiServices *current = nullptr;
}

UiServices &Ui()
{
    if (!current) {
        std::fputs("Calidora: no UI services installed\n", stderr);
        std::abort();
    }
    return *current;
}

UiServices *SetUi(UiServices *services)
{
    UiServices *previous = current;
    current = services;
    return previous;
}
