#pragma once
// Puts a scripted stand-in in place of the program's dialogs for one test, and the
// previous dialogs back when it ends.

#include "shell/CommandDialogs.h"

class ScopedDialogs
{
public:
    explicit ScopedDialogs(CommandDialogs *dialogs) : m_previous(setCommandDialogs(dialogs)) {}
    ~ScopedDialogs() { setCommandDialogs(m_previous); }
    ScopedDialogs(const ScopedDialogs &) = delete;
    ScopedDialogs &operator=(const ScopedDialogs &) = delete;

private:
    CommandDialogs *m_previous;
};
