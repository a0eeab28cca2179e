/*
 * Fits lengths on plain records without touching a pane. Each pass of fitSplitSubviews shares the
 * length out in proportion, then compares the total with what is available. If they differ by a
 * point or more, it collapses or opens records, and the next pass shares again among the new set.
 * The `constrain` marks last for one pass, while sizes and fractions carry over from pass to pass.
 */
#include "widgets/splitview/SplitViewFitting.h"

#include <cmath>

namespace {

// With an excepted record there are six passes: 0 to 2 keep its size, 3 to 5 treat it like the
// rest.
constexpr int PassesWithoutException = 3;

// Collapsed records are skipped whole, so a fraction left on one does not count.
double expandedLength(const std::vector<SplitSubviewCache> &records)
{
    double total = 0.0;
    for (const SplitSubviewCache &record : records) {
        if (record.isExpanded())
            total += record.size + record.fraction;
    }
    return total;
}

// Scales the unfixed records to share `available`, fixing those that meet a
// limit, until no record is newly fixed.
void fitProportionally(std::vector<SplitSubviewCache> &records, double available, double sum, int excepted,
                       double exceptedDimension)
{
    // With 400 available and two records of 100, the first limited to 150, the scale 2 gives 200
    // each. The first is fixed at 150, leaving 250, and the second now stands at 200. The next
    // round scales it by 250 / 200 to 250.
    double remaining = available;
    double scaleBase = sum;
    for (;;) {
        const double scale = remaining / scaleBase;
        bool newlyConstrained = false;
        double unconstrainedSum = 0.0;
        for (int index = 0; index < int(records.size()); ++index) {
            SplitSubviewCache &record = records[index];
            if (!record.isExpanded() || record.constrain)
                continue;
            const double ideal = scale * (record.size + record.fraction);
            // The order matters: an animating record keeps its size even when it is the excepted
            // one, and neither of the two is held to its limits. An excepted dimension of 0 gives
            // no exception.
            std::optional<double> fixed;
            if (record.animating)
                fixed = record.size;
            else if (index == excepted && exceptedDimension > 0.0)
                fixed = exceptedDimension;
            else if (ideal < record.minDimension)
                fixed = record.minDimension;
            else if (ideal > record.maxDimension)
                fixed = record.maxDimension;
            if (fixed) {
                record.size = *fixed;
                record.fraction = 0.0;
                record.constrain = true;
                remaining -= *fixed;
                newlyConstrained = true;
                continue;
            }
            // A half stays down: 10.5 becomes 10 with fraction 0.5, while 10.6 becomes 11 with
            // fraction -0.4.
            double whole = std::floor(ideal);
            if (ideal - whole > 0.5)
                whole += 1.0;
            record.size = whole;
            record.fraction = ideal - whole;
            // With the fractions, the shares add up to exactly what remains.
            unconstrainedSum += ideal;
        }
        // Each further round needs a newly fixed record, so the loop ends. The test of the sum
        // avoids dividing by zero once nothing is left to scale.
        if (!newlyConstrained || unconstrainedSum <= 0.0)
            return;
        scaleBase = unconstrainedSum;
    }
}

void collapseFixedPanes(std::vector<SplitSubviewCache> &records, double excess, int excepted)
{
    double total = expandedLength(records);
    for (int index = 0; index < int(records.size()); ++index) {
        SplitSubviewCache &record = records[index];
        // Only records fixed at a limit are candidates; the others could still give way by
        // scaling.
        if (!record.isExpanded() || !record.constrain || index == excepted || record.animating || !record.canCollapse)
            continue;
        const double length = record.size + record.fraction;
        if (total - length < 1.0)
            return;
        total -= length;
        excess -= length;
        record.size = 0.0;
        if (excess < 1.0)
            return;
    }
}

// `excess` is negative here. At -120 with three collapsed records of minimum 50 it goes to -70,
// -20 and 30, so all three open and the next pass shrinks the surplus.
void openCollapsedPanes(std::vector<SplitSubviewCache> &records, double excess)
{
    for (SplitSubviewCache &record : records) {
        if (record.isExpanded())
            continue;
        record.size = record.minDimension;
        record.fraction = 0.0;
        excess += record.minDimension;
        if (excess > -1.0)
            return;
    }
}

} // namespace

// Returns a length only in a scroll view; otherwise the result is in the records.
std::optional<double> fitSplitSubviews(std::vector<SplitSubviewCache> &records, const SplitFittingInput &input)
{
    if (records.empty())
        return std::nullopt;
    const int passes = input.excepted >= 0 ? 2 * PassesWithoutException : PassesWithoutException;
    for (int pass = 0; pass < passes; ++pass) {
        const int excepted = pass < PassesWithoutException ? input.excepted : -1;
        double sum = 0.0;
        bool anyExpanded = false;
        for (SplitSubviewCache &record : records) {
            record.constrain = false;
            if (record.isExpanded()) {
                anyExpanded = true;
                sum += record.size + (input.inScrollView ? 0.0 : record.fraction);
            }
        }
        if (!anyExpanded) {
            records.front().size = records.front().minDimension;
            records.front().fraction = 0.0;
            sum += records.front().size;
        }
        if (input.inScrollView)
            return sum + input.dividerLength;
        // Guards the division by the sum: when the expanded records add up to less than a point,
        // the first takes the whole length.
        if (sum < 1.0) {
            records.front().size = input.available;
            records.front().fraction = 0.0;
            sum = input.available;
        }
        fitProportionally(records, input.available, sum, excepted, input.exceptedDimension);
        const double excess = expandedLength(records) - input.available;
        // A difference below one point is left for the placing, which works in whole points.
        if (std::abs(excess) < 1.0)
            break;
        if (excess >= 1.0)
            collapseFixedPanes(records, excess, excepted);
        else
            openCollapsedPanes(records, excess);
    }
    return std::nullopt;
}
