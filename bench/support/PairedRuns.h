#pragma once

#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// The runs of a ratio goal: a run of the measured side and one of its
// reference, back to back, each a fresh process, the order swapped from
// pair to pair. This machine kind changes speed from run to run and is
// shared: a ratio of two runs minutes apart, or of each side's fastest run,
// tells the machine's state more than the program's. The goal is judged on
// the median of the pairs' own ratios, printed with their spread, and with
// each side's median wall time, processor time (user and system, all
// threads) and peak resident memory.
class PairedRuns
{
public:
    struct Run
    {
        double seconds = 0;
        double processorSeconds = 0;
        double peakMegabytes = 0;
    };

    enum class Judged {
        OnWallTime,
        OnWallAndProcessorTime,
        // For a goal the machine's other work would blur in wall time.
        OnProcessorTime,
    };

    struct Goal
    {
        // A goal on wall time alone reads as its ratio.
        Goal(double ratio, Judged judged = Judged::OnWallTime, std::optional<double> megabytes = std::nullopt)
            : ratio(ratio), judged(judged), megabytes(megabytes)
        {
        }

        // The measured side's most time as a multiple of the reference's.
        double ratio;
        Judged judged;
        // The measured side's most peak memory, when the goal names it.
        std::optional<double> megabytes;
    };

    using Side = std::function<std::optional<Run>()>;

    // Two runs in turn, `pairs` times, the order swapped each time.
    static PairedRuns alternately(int pairs, const Side &measured, const Side &reference)
    {
        PairedRuns runs;
        for (int pair = 0; pair < pairs; ++pair)
            runs.runPair(pair, measured, reference);
        return runs;
    }

    // The `index`th pair: the measured side first when `index` is even. A
    // pair where either run failed (answered nothing) is left out.
    void runPair(int index, const Side &measured, const Side &reference)
    {
        const bool measuredFirst = index % 2 == 0;
        const std::optional<Run> first = measuredFirst ? measured() : reference();
        const std::optional<Run> second = measuredFirst ? reference() : measured();
        if (first && second)
            add(measuredFirst ? *first : *second, measuredFirst ? *second : *first);
        else
            ++m_failed;
    }

    void add(const Run &measured, const Run &reference)
    {
        if (measured.seconds > 0 && reference.seconds > 0)
            m_pairs.push_back({measured, reference});
    }

    bool empty() const { return m_pairs.empty(); }

    double medianRatio() const { return median(wallRatios()); }
    double medianProcessorRatio() const { return median(processorRatios()); }
    Run medianMeasured() const { return medianRun([](const Pair &pair) { return pair.measured; }); }
    Run medianReference() const { return medianRun([](const Pair &pair) { return pair.reference; }); }

    // The middle value, or the mean of the two middle ones.
    static double median(std::vector<double> values)
    {
        if (values.empty())
            return 0;
        std::sort(values.begin(), values.end());
        const size_t middle = values.size() / 2;
        return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
    }

    bool meets(const Goal &goal) const
    {
        if (empty())
            return false;
        const bool time = (goal.judged == Judged::OnProcessorTime || medianRatio() <= goal.ratio)
            && (goal.judged == Judged::OnWallTime || medianProcessorRatio() <= goal.ratio);
        return time && (!goal.megabytes || medianMeasured().peakMegabytes <= *goal.megabytes);
    }

    // "measured / reference, N pairs in turn: median Rx wall (pairs Lx to
    // Hx), Px processor (...) (goal: ...); measured: ..., reference: ...",
    // marked when the goal is missed.
    void print(const std::string &measured, const std::string &reference, const Goal &goal) const
    {
        if (empty()) {
            std::printf("%s / %s: no pair ran%s\n", measured.c_str(), reference.c_str(), m_failed ? " (runs FAILED)" : "");
            return;
        }
        const std::vector<double> wall = wallRatios();
        const std::vector<double> processor = processorRatios();
        const char *judgedOn = goal.judged == Judged::OnWallTime ? "wall"
                               : goal.judged == Judged::OnProcessorTime ? "processor"
                                                                         : "wall and processor";
        std::string goalText = "within " + number(goal.ratio) + "x in " + judgedOn + " time";
        if (goal.megabytes)
            goalText += ", " + number(*goal.megabytes) + " MB";
        std::printf("%s / %s, %zu pairs in turn: median %.2fx wall (pairs %.2fx to %.2fx), %.2fx processor "
                    "(%.2fx to %.2fx) (goal: %s)%s%s\n",
                    measured.c_str(), reference.c_str(), m_pairs.size(), median(wall),
                    *std::min_element(wall.cbegin(), wall.cend()), *std::max_element(wall.cbegin(), wall.cend()),
                    median(processor), *std::min_element(processor.cbegin(), processor.cend()),
                    *std::max_element(processor.cbegin(), processor.cend()), goalText.c_str(),
                    meets(goal) ? "" : "  MISSED", m_failed ? "  (some runs FAILED)" : "");
        printSide(measured, medianMeasured());
        printSide(reference, medianReference());
    }

private:
    struct Pair
    {
        Run measured;
        Run reference;
    };

    static std::string number(double value)
    {
        char text[32];
        std::snprintf(text, sizeof text, "%g", value);
        return text;
    }

    static void printSide(const std::string &name, const Run &run)
    {
        std::printf("    %-44s median %9.2f ms wall, %9.2f ms processor, %7.1f MB peak\n", name.c_str(),
                    run.seconds * 1000, run.processorSeconds * 1000, run.peakMegabytes);
    }

    std::vector<double> wallRatios() const
    {
        std::vector<double> ratios;
        for (const Pair &pair : m_pairs)
            ratios.push_back(pair.measured.seconds / pair.reference.seconds);
        return ratios;
    }

    std::vector<double> processorRatios() const
    {
        std::vector<double> ratios;
        for (const Pair &pair : m_pairs)
            if (pair.reference.processorSeconds > 0)
                ratios.push_back(pair.measured.processorSeconds / pair.reference.processorSeconds);
        return ratios.empty() ? std::vector<double>{0} : ratios;
    }

    // Each figure's own median over the side's runs.
    template<class SideOf>
    Run medianRun(SideOf side) const
    {
        std::vector<double> seconds;
        std::vector<double> processor;
        std::vector<double> peak;
        for (const Pair &pair : m_pairs) {
            seconds.push_back(side(pair).seconds);
            processor.push_back(side(pair).processorSeconds);
            peak.push_back(side(pair).peakMegabytes);
        }
        return {median(seconds), median(processor), median(peak)};
    }

    std::vector<Pair> m_pairs;
    int m_failed = 0;
};
