#pragma once

#include "bench/support/BenchmarkProcesses.h"
#include "bench/support/StepUsage.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <type_traits>

// The first and the fastest round of each named step across a benchmark's
// iterations, so a benchmark can print its steps side by side and as ratios
// to a baseline. Every benchmark runs in a process of its own
// (runBenchmarksWithApplication), so its first round is what a user meets in
// a program just started, its memory not yet grown: the goals are judged on
// it, and the fastest round is printed beside it. A benchmark whose first
// round must not count says why where it records.
//
// Other figures a benchmark keeps (the memory a step held, a count) go by
// name the same way: the first and the least.
class FastestTimes
{
public:
    struct Rounds
    {
        double first = 0;
        double best = 0;
    };

    static FastestTimes &shared()
    {
        static FastestTimes times;
        return times;
    }

    // Reports the iteration's time to the benchmark and keeps it.
    void record(benchmark::State &state, const char *step, double seconds)
    {
        state.SetIterationTime(seconds);
        add(m_rounds[step], seconds);
    }

    // The same with the processor time and peak memory the step took, kept
    // as figures beside its time (usage()).
    void recordUsage(benchmark::State &state, const char *step, const StepUsage::Figures &figures)
    {
        record(state, step, figures.seconds);
        keep(processorFigure(step), figures.processorSeconds);
        keep(peakFigure(step), figures.peakMegabytes);
    }
    // The same for an iteration of `count` like steps, keeping the time of
    // one; the peak is the iteration's.
    void recordUsageEach(benchmark::State &state, const char *step, const StepUsage::Figures &figures, int count)
    {
        state.SetIterationTime(figures.seconds);
        add(m_rounds[step], figures.seconds / count);
        keep(processorFigure(step), figures.processorSeconds / count);
        keep(peakFigure(step), figures.peakMegabytes);
    }
    // A step's first round, as recordUsage() kept it; the processor time and
    // peak are 0 for a step recorded without them.
    StepUsage::Figures usage(const std::string &step) const
    {
        return {rounds(step).first, figure(processorFigure(step)).first, figure(peakFigure(step)).first};
    }

    // The same for an iteration of `count` like steps, keeping the time of one.
    void recordEach(benchmark::State &state, const char *step, double seconds, int count)
    {
        state.SetIterationTime(seconds);
        add(m_rounds[step], seconds / count);
    }

    // Any other figure of which less is better, in its own unit.
    void keep(const std::string &name, double value) { add(m_figures[name], value); }
    Rounds figure(const std::string &name) const { return roundsIn(m_figures, name); }

    // Every step's first and fastest round.
    void print() const
    {
        for (const auto &[step, rounds] : m_rounds)
            std::printf("%-14s first %s, best %s\n", step.c_str(), duration(rounds.first).c_str(),
                        duration(rounds.best).c_str());
    }

    // A step's first round (what goals are judged on), 0 when it did not run.
    double seconds(const char *step) const { return rounds(step).first; }
    Rounds rounds(const std::string &step) const { return roundsIn(m_rounds, step); }

    // "step: first N ms, best M ms what (goal: under G ms)", marked when the
    // first round misses the goal; nothing for a step that did not run.
    void printAgainstGoal(const char *step, double goalSeconds, const char *what) const
    {
        const Rounds measured = rounds(step);
        if (measured.first > 0)
            std::printf("%s: first %.2f ms, best %.2f ms %s (goal: under %.0f ms)%s\n", step, measured.first * 1000,
                        measured.best * 1000, what, goalSeconds * 1000,
                        measured.first < goalSeconds ? "" : "  MISSED");
    }

    // A ratio with no goal is printed for comparison from run to run.
    void printRatio(const char *step, const char *baseline, std::optional<double> goal = std::nullopt) const
    {
        const Rounds measured = rounds(step);
        const Rounds base = rounds(baseline);
        if (measured.first == 0 || base.first == 0)
            return;
        const double first = measured.first / base.first;
        std::printf("%s / %s: first %.2fx, best %.2fx", step, baseline, first, measured.best / base.best);
        if (goal)
            std::printf(" (goal: within %gx)%s", *goal, first <= *goal ? "" : "  MISSED");
        std::printf("\n");
    }

    // The figures, for the process that started this one, and back.
    void save(const QString &path) const
    {
        QFile file(path);
        if (!file.open(QIODevice::Append | QIODevice::Text))
            return;
        QTextStream out(&file);
        out.setRealNumberPrecision(17);
        for (const auto *kind : {&m_rounds, &m_figures})
            for (const auto &[name, rounds] : *kind)
                out << (kind == &m_rounds ? "time " : "figure ") << rounds.first << ' ' << rounds.best << ' '
                    << QString::fromStdString(name) << '\n';
    }
    void merge(const QString &path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            return;
        QTextStream in(&file);
        while (!in.atEnd()) {
            QString kind;
            double first = 0;
            double best = 0;
            in >> kind >> first >> best;
            const std::string name = in.readLine().trimmed().toStdString();
            std::map<std::string, Rounds> &into = kind == QLatin1String("time") ? m_rounds : m_figures;
            if (!name.empty() && into.find(name) == into.end())
                into[name] = {first, best};
        }
    }

    // A time in microseconds below a millisecond, else in milliseconds,
    // right-aligned for the summary's columns.
    static std::string duration(double seconds)
    {
        char text[32];
        if (seconds < 1e-3)
            std::snprintf(text, sizeof text, "%8.2f us", seconds * 1e6);
        else
            std::snprintf(text, sizeof text, "%8.2f ms", seconds * 1000);
        return text;
    }

private:
    static std::string processorFigure(const std::string &step) { return step + " processor seconds"; }
    static std::string peakFigure(const std::string &step) { return step + " peak megabytes"; }

    static void add(Rounds &rounds, double value)
    {
        if (rounds.first == 0)
            rounds.first = value;
        if (rounds.best == 0 || value < rounds.best)
            rounds.best = value;
    }
    static Rounds roundsIn(const std::map<std::string, Rounds> &map, const std::string &name)
    {
        const auto found = map.find(name);
        return found != map.end() ? found->second : Rounds();
    }

    std::map<std::string, Rounds> m_rounds;
    std::map<std::string, Rounds> m_figures;
};

// Runs the registered benchmarks inside a Qt application object, which the
// model's notifications and end-of-turn work need; a GUI application, for
// painting and fonts, draws offscreen. The process works in memory and
// threads as the program does, and
// each benchmark runs in a process of its own (BenchmarkProcesses), whose
// figures come back to this one; `thenInTheStartingOne` runs in this one
// afterwards, to start more of them.
template<class Application = QCoreApplication>
void runBenchmarksWithApplication(int argc, char **argv,
                                  const std::function<void(const BenchmarkProcesses &)> &thenInTheStartingOne = {})
{
    if constexpr (!std::is_same_v<Application, QCoreApplication>)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    Application application(argc, argv);
    const BenchmarkProcesses processes;
    benchmark::Initialize(&argc, argv);
    if (processes.isOneOfThem()) {
        benchmark::RunSpecifiedBenchmarks();
        // A listing's output is read as the benchmarks' names, which the
        // summary the program prints next would add to.
        if (processes.onlyLists()) {
            std::fflush(stdout);
            std::_Exit(0);
        }
        FastestTimes::shared().save(processes.figuresPath());
    } else {
        processes.runEach([](const QString &figures) { FastestTimes::shared().merge(figures); });
        if (thenInTheStartingOne)
            thenInTheStartingOne(processes);
    }
    benchmark::Shutdown();
}
