#pragma once

#include "bench/support/FastestTimes.h"
#include "bench/support/PairedRuns.h"

#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

#include <optional>
#include <vector>

// A ratio goal between two benchmarks' first rounds, each in a program just
// started, the two run back to back a few times in the same minutes, the
// order swapped each time, and judged on the median of the pairs' ratios
// (PairedRuns). The goals' pairs take turns, so that each goal's are spread
// over the minutes they all take.
class AlternatedRatio
{
public:
    struct Step
    {
        const char *benchmark; // the benchmark's name, with its argument if it takes one
        const char *step;
    };

    AlternatedRatio(Step measured, Step reference, PairedRuns::Goal goal)
        : m_measured(measured)
        , m_reference(reference)
        , m_goal(goal)
    {
    }

    // Runs the pairs of each goal whose two steps ran among the benchmarks
    // selected.
    static void runAll(std::vector<AlternatedRatio> &goals, const BenchmarkProcesses &processes)
    {
        const QStringList names = processes.allNames();
        std::vector<AlternatedRatio *> running;
        for (AlternatedRatio &goal : goals)
            if (goal.findBenchmarks(names))
                running.push_back(&goal);
        const QTemporaryDir folder;
        const QString figures = folder.filePath(QStringLiteral("figures"));
        for (int pair = 0; pair < Pairs; ++pair)
            for (AlternatedRatio *goal : running)
                goal->m_runs.runPair(
                    pair, [&] { return firstRound(processes, figures, goal->m_measuredBenchmark, goal->m_measured); },
                    [&] { return firstRound(processes, figures, goal->m_referenceBenchmark, goal->m_reference); });
    }

    void print() const
    {
        if (!m_runs.empty())
            m_runs.print(std::string(m_measured.step) + ", first rounds", m_reference.step, m_goal);
    }

private:
    static constexpr int Pairs = 5;

    // Finds the two benchmarks' full names among `names`.
    bool findBenchmarks(const QStringList &names)
    {
        const std::optional<QString> measured = benchmarkNamed(names, m_measured);
        const std::optional<QString> reference = benchmarkNamed(names, m_reference);
        if (!measured || !reference)
            return false;
        m_measuredBenchmark = *measured;
        m_referenceBenchmark = *reference;
        return true;
    }

    friend class FirstRoundGoal;

    // The full name of the one benchmark among `names` that takes `step`,
    // when the step ran among those selected.
    static std::optional<QString> benchmarkNamed(const QStringList &names, const Step &step)
    {
        if (FastestTimes::shared().seconds(step.step) == 0)
            return std::nullopt;
        const QString prefix = QString::fromLatin1(step.benchmark) + u'/';
        QStringList found = names;
        found.removeIf([&prefix](const QString &name) { return !name.startsWith(prefix); });
        if (found.size() != 1)
            return std::nullopt;
        return found.first();
    }

    static std::optional<PairedRuns::Run> firstRound(const BenchmarkProcesses &processes, const QString &figures,
                                                     const QString &benchmark, const Step &step)
    {
        processes.runAlone(benchmark, figures, BenchmarkProcesses::Output::Dropped);
        FastestTimes times;
        times.merge(figures);
        const StepUsage::Figures usage = times.usage(step.step);
        if (usage.seconds == 0)
            return std::nullopt;
        return PairedRuns::Run{usage.seconds, usage.processorSeconds, usage.peakMegabytes};
    }

    Step m_measured;
    Step m_reference;
    PairedRuns::Goal m_goal;
    QString m_measuredBenchmark;
    QString m_referenceBenchmark;
    PairedRuns m_runs;
};

// A goal on a step's time in a program just started: the step's benchmark
// run alone in a fresh process a few times, in turn with the other goals',
// and judged on the median of those first rounds, printed with their spread,
// processor time and peak memory.
class FirstRoundGoal
{
public:
    FirstRoundGoal(AlternatedRatio::Step step, double goalSeconds, const char *what)
        : m_step(step)
        , m_goalSeconds(goalSeconds)
        , m_what(what)
    {
    }

    static void runAll(std::vector<FirstRoundGoal> &goals, const BenchmarkProcesses &processes)
    {
        const QStringList names = processes.allNames();
        const QTemporaryDir folder;
        const QString figures = folder.filePath(QStringLiteral("figures"));
        for (int run = 0; run < Runs; ++run)
            for (FirstRoundGoal &goal : goals) {
                const std::optional<QString> benchmark = AlternatedRatio::benchmarkNamed(names, goal.m_step);
                if (!benchmark)
                    continue;
                if (const std::optional<PairedRuns::Run> round =
                        AlternatedRatio::firstRound(processes, figures, *benchmark, goal.m_step))
                    goal.m_rounds.push_back(*round);
            }
    }

    // "step, first rounds of N fresh processes: median A ms (B ms to C ms),
    // P ms processor, M MB peak, what (goal: under G ms)", marked when missed.
    void print() const
    {
        if (m_rounds.empty())
            return;
        std::vector<double> seconds;
        std::vector<double> processor;
        std::vector<double> peak;
        for (const PairedRuns::Run &round : m_rounds) {
            seconds.push_back(round.seconds);
            processor.push_back(round.processorSeconds);
            peak.push_back(round.peakMegabytes);
        }
        const double median = PairedRuns::median(seconds);
        const auto shown = [](double value) { return QString::fromStdString(FastestTimes::duration(value)).trimmed(); };
        std::printf("%s, first rounds of %zu fresh processes: median %s (%s to %s), %s processor, %.1f MB peak, %s "
                    "(goal: under %s)%s\n",
                    m_step.step, m_rounds.size(), qPrintable(shown(median)),
                    qPrintable(shown(*std::min_element(seconds.cbegin(), seconds.cend()))),
                    qPrintable(shown(*std::max_element(seconds.cbegin(), seconds.cend()))),
                    qPrintable(shown(PairedRuns::median(processor))), PairedRuns::median(peak), m_what,
                    qPrintable(shown(m_goalSeconds)), median < m_goalSeconds ? "" : "  MISSED");
    }

private:
    static constexpr int Runs = 5;

    AlternatedRatio::Step m_step;
    double m_goalSeconds;
    const char *m_what;
    std::vector<PairedRuns::Run> m_rounds;
};

// Runs the benchmarks as runBenchmarksWithApplication() does, then the pairs
// of `goals` from the process that started them.
template<class Application = QCoreApplication>
void runBenchmarksWithRatioGoals(int argc, char **argv, std::vector<AlternatedRatio> &goals)
{
    runBenchmarksWithApplication<Application>(
        argc, argv, [&goals](const BenchmarkProcesses &processes) { AlternatedRatio::runAll(goals, processes); });
}
