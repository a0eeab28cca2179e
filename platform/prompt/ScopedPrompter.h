#pragma once

#include "platform/prompt/Prompter.h"

// Makes a prompter current for the lifetime of this object, then restores the
// one that was current before.
class ScopedPrompter
{
public:
    explicit ScopedPrompter(Prompter &prompter);
    ~ScopedPrompter();
    ScopedPrompter(const ScopedPrompter &) = delete;
    ScopedPrompter &operator=(const ScopedPrompter &) = delete;

private:
    Prompter *m_previous;
};
