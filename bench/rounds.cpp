// SPDX-License-Identifier: MIT
#include "bench/rounds.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <utility>

namespace bench {

// Collects per-keystroke samples and reduces them to one table row. Side::add grows three vectors
// in step, so one index stands for one keystroke. Case::endRound turns the samples added since its
// previous call into one ratio, and Case::print summarises both the whole run and those ratios, so
// it comes after the last endRound.
void Side::add(double us, long long controls, long long area)
{
    micros.push_back(us);
    painted.push_back(static_cast<double>(controls));
    pixels.push_back(static_cast<double>(area));
}

double quantile(std::vector<double> values, double q)
{
    if (values.empty())
        return 0;
    // Sorts the by-value copy: endRound slices the caller's vectors by position, so their order
    // must stay.
    std::sort(values.begin(), values.end());
    // Four values at q 0.5 give at = 1.5, halfway between indexes 1 and 2; at q 1 the min keeps
    // above on the last index.
    const double at = q * static_cast<double>(values.size() - 1);
    const auto below = static_cast<std::size_t>(std::floor(at));
    const std::size_t above = std::min(below + 1, values.size() - 1);
    return values[below] + (at - static_cast<double>(below)) * (values[above] - values[below]);
}

Case::Case(std::string name)
    : m_name(std::move(name))
{ }

void Case::endRound()
{
    const auto since = [](const std::vector<double> &all, std::size_t from) {
        return std::vector<double>(all.begin() + static_cast<std::ptrdiff_t>(from), all.end());
    };
    const double floorMedian = quantile(since(floor.micros, m_floorFrom), 0.5);
    // A floor median of 0, as from a round without floor samples, adds no ratio, so rounds() does
    // not count that round.
    if (floorMedian > 0)
        m_ratios.push_back(quantile(since(program.micros, m_programFrom), 0.5) / floorMedian);
    // The marks advance even without a ratio, or the next round would include these samples again.
    m_programFrom = program.micros.size();
    m_floorFrom = floor.micros.size();
}

void Case::printHeader()
{
    std::printf("| what | keystrokes | rounds | regler317 median us | p99 us | floor median us | "
                "p99 us | x floor | per round: median | p10 | p90 | controls painted "
                "(median) | floor | pixels painted (median) | floor |\n"
                "|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|\n");
}

void Case::print() const
{
    const double programMedian = quantile(program.micros, 0.5);
    const double floorMedian = quantile(floor.micros, 0.5);
    std::printf("| %-24s | %6zu | %4zu | %8.1f | %8.1f | %8.1f | %8.1f | %5.2f | %5.2f | %5.2f | "
                "%5.2f | %3.0f | %3.0f | %6.0f | %6.0f |\n",
        m_name.c_str(), program.micros.size(), m_ratios.size(), programMedian,
        quantile(program.micros, 0.99), floorMedian, quantile(floor.micros, 0.99),
        floorMedian > 0 ? programMedian / floorMedian : 0.0, quantile(m_ratios, 0.5),
        quantile(m_ratios, 0.1), quantile(m_ratios, 0.9), quantile(program.painted, 0.5),
        quantile(floor.painted, 0.5), quantile(program.pixels, 0.5), quantile(floor.pixels, 0.5));
}

} // namespace bench
