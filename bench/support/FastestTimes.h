#pragma once

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <type_traits>

// The fastest time of each named step across a benchmark's iterations, so a
// benchmark can print its steps side by side and as ratios to a baseline.
class FastestTimes
{
public:
    static FastestTimes &shared()
    {
        static FastestTimes times;
        return times;
    }

    // Reports the iteration's time to the benchmark and keeps the fastest.
    void record(benchmark::State &state, const char *step, double seconds)
    {
        state.SetIterationTime(seconds);
        double &best = m_seconds[step];
        if (best == 0 || seconds < best)
            best = seconds;
    }

    // The same for an iteration of `count` like steps, keeping the time of one.
    void recordEach(benchmark::State &state, const char *step, double seconds, int count)
    {
        state.SetIterationTime(seconds);
        double &best = m_seconds[step];
        if (best == 0 || seconds / count < best)
            best = seconds / count;
    }

    void print() const
    {
        for (const auto &[step, seconds] : m_seconds) {
            if (seconds < 1e-3)
                std::printf("%-14s %8.2f us\n", step.c_str(), seconds * 1e6);
            else
                std::printf("%-14s %8.2f ms\n", step.c_str(), seconds * 1000);
        }
    }

    // The fastest time of a step, 0 when it did not run.
    double seconds(const char *step) const
    {
        const auto found = m_seconds.find(step);
        return found != m_seconds.end() ? found->second : 0;
    }

    // "step: N ms what (goal: under G ms)", marked when the goal is missed;
    // nothing for a step that did not run.
    void printAgainstGoal(const char *step, double goalSeconds, const char *what) const
    {
        if (const double fastest = seconds(step); fastest > 0)
            std::printf("%s: %.2f ms %s (goal: under %.0f ms)%s\n", step, fastest * 1000, what, goalSeconds * 1000,
                        fastest < goalSeconds ? "" : "  MISSED");
    }

    // A ratio with no goal is printed for comparison from run to run.
    void printRatio(const char *step, const char *baseline, std::optional<double> goal = std::nullopt) const
    {
        const auto measured = m_seconds.find(step);
        const auto base = m_seconds.find(baseline);
        if (measured == m_seconds.end() || base == m_seconds.end())
            return;
        const double ratio = measured->second / base->second;
        if (goal)
            std::printf("%s / %s: %.2fx (goal: within %gx)\n", step, baseline, ratio, *goal);
        else
            std::printf("%s / %s: %.2fx\n", step, baseline, ratio);
    }

private:
    std::map<std::string, double> m_seconds;
};

// Runs the registered benchmarks inside a Qt application object, which the
// model's notifications and end-of-turn work need; a GUI application, for
// painting and fonts, draws offscreen.
template<class Application = QCoreApplication>
void runBenchmarksWithApplication(int argc, char **argv)
{
    if constexpr (!std::is_same_v<Application, QCoreApplication>)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    Application application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
