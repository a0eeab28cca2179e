#pragma once

#include <QtGlobal>

// What a grid is busy with that its own change reactions must not take for a
// user's edit: while any flag is set, the grid's setters register no undo
// step of their own and changes of its relationships do not rebuild its
// catalogues. Each flag is raised for the length of a scope.
class GridRuntimeFlags
{
public:
    enum Flag : quint32 {
        DayNameLayoutsChanging = 1,
        TitleLayoutsChanging = 2,
        InIntervalLayoutsChanging = 4,
        OutOfIntervalLayoutsChanging = 8,
        WeekDaysChanging = 16,
        ReadingDictionary = 32,
    };

    class [[nodiscard]] Scope
    {
    public:
        Scope(GridRuntimeFlags &flags, Flag flag)
            : m_flags(flags)
            , m_flag(flag)
            , m_wasSet(flags.isSet(flag))
        {
            m_flags.m_word |= m_flag;
        }
        ~Scope()
        {
            if (!m_wasSet)
                m_flags.m_word &= ~quint32(m_flag);
        }
        Scope(const Scope &) = delete;
        Scope &operator=(const Scope &) = delete;

    private:
        GridRuntimeFlags &m_flags;
        Flag m_flag;
        bool m_wasSet;
    };

    quint32 word() const { return m_word; }
    bool any() const { return m_word != 0; }
    bool isSet(Flag flag) const { return (m_word & flag) != 0; }
    Scope raised(Flag flag) { return Scope(*this, flag); }

private:
    quint32 m_word = 0;
};
