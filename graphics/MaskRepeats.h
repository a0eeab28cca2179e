#pragma once

#include <QImage>

// The longest run of alike rows and the longest of alike columns of an 8-bit
// mask, cut down to as many lines as a filter of a given reach needs: a
// filter that reaches `reach` lines either way leaves the middle lines of
// such a run all alike, so filtering the cut mask and putting the run's
// middle line back in place of those taken out gives what filtering the
// whole mask gives. A large element's outline is mostly such runs between
// its corners. Runs too short to be worth cutting are left whole.
class MaskRepeats
{
public:
    MaskRepeats(const QImage &mask, int reach);

    // Whether cutting takes any line out.
    bool cutsAnything() const { return m_rows.removed > 0 || m_columns.removed > 0; }
    // The mask without the lines taken out.
    QImage cut(const QImage &mask) const;
    // Fills `mask` from the filtered cut mask, the lines taken out put back
    // as copies of the run's middle one.
    void putBack(const QImage &filtered, QImage &mask) const;

private:
    // Along one axis: the run, and the lines taken out of it after the ones
    // kept.
    struct Run
    {
        int first = 0;
        int count = 0;
        int reach = 0;
        int removed = 0;

        int keptEnd() const { return first + count - removed; }
        // The mask's line a line of the cut mask is.
        int wholeLineOf(int cutLine) const { return cutLine < keptEnd() ? cutLine : cutLine + removed; }
        // The cut mask's line whose filtered value a line of the mask takes.
        int cutLineOf(int wholeLine) const;
    };

    static Run longestAlikeRows(const QImage &mask);
    static Run longestAlikeColumns(const QImage &mask, const Run &rows, int reach);
    static void cutTo(Run &run, int reach);
    void putBackRow(const uchar *filtered, uchar *row, int width) const;

    Run m_rows;
    Run m_columns;
};
