#pragma once

#include <benchmark/benchmark.h>
#include <map>
#include <ostream>
#include <string>
#include <vector>

// Prints, after the usual table, each budgeted benchmark's median time as a ratio of its
// reference's median from the same run, so the figure holds on a noisy machine.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    struct Budget
    {
        std::string Measured;
        std::string Reference;
        double Limit;         // the ratio must not exceed this (0: none, it is shown) ...
        bool AtLeast = false; // ... or, for speed-ups, must reach it (reference / measured)
    };

    explicit RatioReporter(std::vector<Budget> budgets) : budgets_(std::move(budgets)) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (median ||
                (run.run_type == Run::RT_Iteration && !medians_.contains(run.run_name.str())))
                medians_[run.run_name.str()] = run.GetAdjustedRealTime();
        }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        auto& out = GetOutputStream();
        out << "\nBudgets (median times):\n";
        for (const Budget& b : budgets_) {
            if (!medians_.contains(b.Measured) || !medians_.contains(b.Reference))
                continue;
            const double measured = medians_[b.Measured];
            const double reference = medians_[b.Reference];
            const double ratio = b.AtLeast ? reference / measured : measured / reference;
            out << "  " << b.Measured << " vs " << b.Reference << ": " << ratio << "x "
                << (b.AtLeast ? "faster" : "the time");
            if (b.Limit > 0) {
                const bool met = b.AtLeast ? ratio >= b.Limit : ratio <= b.Limit;
                out << (b.AtLeast ? ", budget >= " : ", budget <= ") << b.Limit
                    << "x: " << (met ? "met" : "NOT MET");
            }
            out << '\n';
        }
    }

private:
    std::vector<Budget> budgets_;
    std::map<std::string, double> medians_;
};

// Runs the registered benchmarks with repetitions (unless the command line sets its own) and
// reports the budgets.
inline int RunWithBudgets(int argc, char** argv, std::vector<RatioReporter::Budget> budgets)
{
    std::vector<char*> args(argv, argv + argc);
    std::string repetitions = "--benchmark_repetitions=7";
    std::string aggregates = "--benchmark_report_aggregates_only=true";
    bool ownRepetitions = false;
    for (int i = 1; i < argc; ++i)
        ownRepetitions |= std::string(argv[i]).starts_with("--benchmark_repetitions");
    if (!ownRepetitions) {
        args.push_back(repetitions.data());
        args.push_back(aggregates.data());
    }
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    RatioReporter reporter(std::move(budgets));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
