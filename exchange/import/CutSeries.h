#pragma once

// A series expanded into copies that a limit on copies or on the search for
// them cut short: where the source has it (the line its component starts
// on) and the copies it gave.
struct CutSeries
{
    int position = 0;
    int copies = 0;

    bool operator==(const CutSeries &) const = default;
};
