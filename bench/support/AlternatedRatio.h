#pragma once

#include "bench/support/FastestTimes.h"

#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

// A ratio goal between two benchmarks' first rounds, each in a program just
// started, the two run in turn a few times in the same minutes, the order
// swapped each time. This machine
// kind runs at two speeds about half as much again apart, from run to run:
// two benchmarks timed minutes apart, once each, can give a ratio off by
// half either way, and so can a pair run in turn. The goal is judged on the
// fastest first round of each side among its own pairs, both then timed at
// the machine's full speed; the pairs' ratios are printed beside it. A
// benchmark that is a side of several goals is not judged on the fastest of
// all its runs: the fastest of more runs is lower, which would weigh each
// goal against the side that ran fewer times.
class AlternatedRatio
{
public:
    struct Step
    {
        const char *benchmark; // the benchmark's name, with its argument if it takes one
        const char *step;
    };

    AlternatedRatio(Step measured, Step reference, double goal)
        : m_measured(measured)
        , m_reference(reference)
        , m_goal(goal)
    {
    }

    // Runs the pairs of each goal whose two steps ran among the benchmarks
    // selected, a pair of each in turn: each goal's pairs are spread over
    // the minutes they all take, as the machine's speed holds for some
    // seconds at a time.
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
                goal->runPair(processes, figures, pair % 2 == 0 ? Order::MeasuredFirst : Order::ReferenceFirst);
    }

    // "step / reference, first rounds, N pairs in turn: fastest A ms against
    // B ms, Rx (goal: within Gx); pairs from Lx to Hx", marked when the
    // fastest rounds miss the goal.
    void print() const
    {
        if (m_pairs.empty())
            return;
        std::vector<double> ratios;
        double measured = m_pairs.front().measured;
        double reference = m_pairs.front().reference;
        for (const Pair &pair : m_pairs) {
            ratios.push_back(pair.measured / pair.reference);
            measured = std::min(measured, pair.measured);
            reference = std::min(reference, pair.reference);
        }
        const auto [lowest, highest] = std::minmax_element(ratios.cbegin(), ratios.cend());
        const double ratio = measured / reference;
        const auto shown = [](double seconds) { return QString::fromStdString(FastestTimes::duration(seconds)).trimmed(); };
        std::printf("%s / %s, first rounds, %zu pairs in turn: fastest %s against %s, %.2fx (goal: within %gx); "
                    "pairs from %.2fx to %.2fx%s\n",
                    m_measured.step, m_reference.step, m_pairs.size(), qPrintable(shown(measured)),
                    qPrintable(shown(reference)), ratio, m_goal, *lowest, *highest, ratio <= m_goal ? "" : "  MISSED");
    }

private:
    static constexpr int Pairs = 5;
    enum class Order { MeasuredFirst, ReferenceFirst };

    // Finds the two benchmarks' full names among `names`.
    bool findBenchmarks(const QStringList &names)
    {
        const FastestTimes &selected = FastestTimes::shared();
        if (selected.seconds(m_measured.step) == 0 || selected.seconds(m_reference.step) == 0)
            return false;
        const auto named = [&names](const Step &step) {
            const QString prefix = QString::fromLatin1(step.benchmark) + u'/';
            QStringList found = names;
            found.removeIf([&prefix](const QString &name) { return !name.startsWith(prefix); });
            return found;
        };
        const QStringList measured = named(m_measured);
        const QStringList reference = named(m_reference);
        if (measured.size() != 1 || reference.size() != 1)
            return false;
        m_measuredBenchmark = measured.first();
        m_referenceBenchmark = reference.first();
        return true;
    }

    void runPair(const BenchmarkProcesses &processes, const QString &figures, Order order)
    {
        const auto firstRound = [&](const QString &benchmark, const Step &step) {
            processes.runAlone(benchmark, figures, BenchmarkProcesses::Output::Dropped);
            FastestTimes times;
            times.merge(figures);
            return times.seconds(step.step);
        };
        Pair pair;
        if (order == Order::MeasuredFirst) {
            pair.measured = firstRound(m_measuredBenchmark, m_measured);
            pair.reference = firstRound(m_referenceBenchmark, m_reference);
        } else {
            pair.reference = firstRound(m_referenceBenchmark, m_reference);
            pair.measured = firstRound(m_measuredBenchmark, m_measured);
        }
        if (pair.measured > 0 && pair.reference > 0)
            m_pairs.push_back(pair);
    }

    Step m_measured;
    Step m_reference;
    double m_goal;
    QString m_measuredBenchmark;
    QString m_referenceBenchmark;
    struct Pair
    {
        double measured = 0;
        double reference = 0;
    };
    std::vector<Pair> m_pairs;
};

// Runs the benchmarks as runBenchmarksWithApplication() does, then the pairs
// of `goals` from the process that started them.
template<class Application = QCoreApplication>
void runBenchmarksWithRatioGoals(int argc, char **argv, std::vector<AlternatedRatio> &goals)
{
    runBenchmarksWithApplication<Application>(
        argc, argv, [&goals](const BenchmarkProcesses &processes) { AlternatedRatio::runAll(goals, processes); });
}
