#include "platform/prompt/ScopedPrompter.h"

ScopedPrompter::ScopedPrompter(Prompter &prompter)
    : m_previous(Prompter::setCurrent(&prompter))
{
}

ScopedPrompter::~ScopedPrompter()
{
    Prompter::setCurrent(m_previous);
}
