#pragma once

// The start, end and title values whose change on an event of a series asks
// whether to change one occurrence, the whole series or the future ones.
enum class SeriesField {
    StartTime,
    StartDate,
    StartDateAndTime,
    EndTime,
    EndDate,
    EndDateAndTime,
    Title,
    TitleAttributedString,
};

// The re-entrance guards of one event's series setters. While a setter waits
// for the answer, a nested call of the same setter on the same event (a bound
// view reacting to the question) does nothing.
class SeriesSetterGuards
{
public:
    bool isRaised(SeriesField field) const { return (m_raised & bit(field)) != 0; }
    void raise(SeriesField field) { m_raised |= bit(field); }
    void lower(SeriesField field) { m_raised &= ~bit(field); }

private:
    static unsigned bit(SeriesField field) { return 1u << unsigned(field); }

    unsigned m_raised = 0;
};
