#pragma once
// Prints, after the usual table, each engine figure as a ratio to its reference measured in the
// same run, so that a busy machine moves both sides alike and the line stays comparable.
//
//   int main(int argc, char** argv) {
//       return bench::RunWithRatios(argc, argv, {{"resume / bare resume", "BM_Engine", "BM_Bare", "goal <=
//       2x"}});
//   }
//
// Each side is the real time of one iteration, divided by its item count (growth pairs compare
// the time per object at two sizes). With --benchmark_repetitions the fastest repetition of each
// benchmark counts: the one least disturbed by other work on the machine.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace bench {

struct Ratio {
    Ratio(std::string label_, std::string measured_, std::string reference_, std::string goal_,
          double measuredItems_ = 1, double referenceItems_ = 1)
        : label(std::move(label_)), measured(std::move(measured_)), reference(std::move(reference_)),
          goal(std::move(goal_)), measuredItems(measuredItems_), referenceItems(referenceItems_) {}
    // A ratio that `measured` computes itself, as its counter `counter` (pairs of runs, say).
    static Ratio Counter(std::string label, std::string measured, std::string counter, std::string goal) {
        Ratio r(std::move(label), std::move(measured), "", std::move(goal));
        r.counter = std::move(counter);
        return r;
    }

    std::string label;         // what is compared, as the line names it
    std::string measured;      // benchmark name with its arguments ("BM_Walkers/10000")
    std::string reference;     // the same for the reference
    std::string goal;          // "goal <= 2x, bar <= 3x"
    double measuredItems = 1;  // divides the measured time per iteration
    double referenceItems = 1; // divides the reference's
    std::string counter;       // see Counter; the median over repetitions is printed
};

class RatioReporter : public benchmark::ConsoleReporter {
public:
    explicit RatioReporter(std::vector<Ratio> ratios) : m_ratios(std::move(ratios)) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.iterations <= 0 || run.error_occurred) {
                continue;
            }
            const double seconds = run.real_accumulated_time / static_cast<double>(run.iterations);
            auto [it, added] = m_seconds.emplace(run.benchmark_name(), seconds);
            if (!added) {
                it->second = std::min(it->second, seconds);
            }
            for (const auto& [name, value] : run.counters) {
                m_counters[run.benchmark_name() + "#" + name].push_back(value.value);
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        for (const Ratio& r : m_ratios) {
            if (!r.counter.empty()) {
                PrintCounter(r);
                continue;
            }
            auto measured = m_seconds.find(r.measured);
            auto reference = m_seconds.find(r.reference);
            if (measured == m_seconds.end() || reference == m_seconds.end()) {
                continue; // filtered out, or skipped with its reason in the table
            }
            const double a = measured->second / r.measuredItems;
            const double b = reference->second / r.referenceItems;
            if (a <= 0.0 || b <= 0.0) {
                continue;
            }
            char line[320];
            std::snprintf(line, sizeof line, "%s: %.2fx (%s; %s against %s%s)\n", r.label.c_str(), a / b,
                          r.goal.c_str(), Duration(a).c_str(), Duration(b).c_str(),
                          r.measuredItems != 1 || r.referenceItems != 1 ? " per item" : "");
            GetOutputStream() << line;
        }
        GetOutputStream() << std::flush;
    }

private:
    // A counter's value over the repetitions: their median.
    void PrintCounter(const Ratio& r) {
        auto found = m_counters.find(r.measured + "#" + r.counter);
        if (found == m_counters.end() || found->second.empty()) {
            return;
        }
        std::vector<double> values = found->second;
        std::sort(values.begin(), values.end());
        char line[320];
        std::snprintf(line, sizeof line, "%s: %.2fx (%s)\n", r.label.c_str(), values[values.size() / 2],
                      r.goal.c_str());
        GetOutputStream() << line;
    }

    static std::string Duration(double seconds) {
        char text[32];
        if (seconds < 1e-6) {
            std::snprintf(text, sizeof text, "%.2f ns", seconds * 1e9);
        } else if (seconds < 1e-3) {
            std::snprintf(text, sizeof text, "%.2f us", seconds * 1e6);
        } else {
            std::snprintf(text, sizeof text, "%.2f ms", seconds * 1e3);
        }
        return text;
    }

    std::vector<Ratio> m_ratios;
    std::map<std::string, double> m_seconds;
    std::map<std::string, std::vector<double>> m_counters; // "benchmark#counter" -> per repetition
};

inline int RunWithRatios(int argc, char** argv, std::vector<Ratio> ratios) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    RatioReporter reporter(std::move(ratios));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

} // namespace bench
