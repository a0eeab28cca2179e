/*
 * Resolves the prompter in use from one slot, null meaning the Qt one; setCurrent answers that Qt
 * prompter, not null, when none was installed.
 */
#include "platform/prompt/Prompter.h"

#include "platform/prompt/QtPrompter.h"

namespace {

Prompter &qtPrompter()
{
    static QtPrompter prompter;
    return prompter;
}

Prompter *&installed()
{
    static Prompter *prompter = nullptr;
    return prompter;
}

} // namespace

Prompter &Prompter::current()
{
    return installed() ? *installed() : qtPrompter();
}

Prompter *Prompter::setCurrent(Prompter *prompter)
{
    Prompter *previous = &current();
    installed() = prompter;
    return previous;
}
