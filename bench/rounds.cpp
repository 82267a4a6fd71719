// SPDX-License-Identifier: MIT
#include "bench/rounds.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <utility>

namespace bench {

// Gathers per-keystroke samples for the program and its floor and turns them into the rows of two
// Markdown tables. Each added sample extends three parallel lists, one entry per keystroke, and a
// running total by kind of control. Ending a round reduces the samples added since the previous
// end to one ratio, so both sides must have added theirs first. The rows are computed afresh from
// all samples gathered so far.
void Side::add(double us, const Painted &repainted)
{
    micros.push_back(us);
    painted.push_back(static_cast<double>(repainted.controls()));
    pixels.push_back(static_cast<double>(repainted.pixels));
    total.window += repainted.window;
    total.fields += repainted.fields;
    total.buttons += repainted.buttons;
    total.others += repainted.others;
    total.pixels += repainted.pixels;
}

// Takes the values by copy, so sorting leaves the caller's samples in keystroke order, which
// endRound() relies on to find a round's share. For 10, 20, 30, 50 and q = 0.9 the position is
// 2.7, giving 30 + 0.7 * 20 = 44.
double quantile(std::vector<double> values, double q)
{
    // Without this, size() - 1 would wrap around on an empty list.
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const double at = q * static_cast<double>(values.size() - 1);
    const auto below = static_cast<std::size_t>(std::floor(at));
    // At q = 1 the position is the last index, so the upper neighbour is held there.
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
    // A zero floor median gives no ratio, so rounds() does not count that round, yet the marks
    // below still move past its samples.
    if (floorMedian > 0)
        m_ratios.push_back(quantile(since(program.micros, m_programFrom), 0.5) / floorMedian);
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

// "x floor" divides the medians over all keystrokes, while the per-round columns are quantiles of
// the rounds' own ratios, so the two can differ.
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

void Case::printRepaintHeader()
{
    std::printf("Repainted per keystroke, on average:\n\n"
                "| what | window | fields | buttons | other controls | pixels | floor: window | "
                "fields | buttons | other controls | pixels |\n"
                "|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|\n");
}

std::string Case::repaintRow() const
{
    const auto columns = [](const Side &side) {
        // With no keystrokes the totals are divided by 1, which avoids 0 / 0.
        const double n = side.micros.empty() ? 1.0 : static_cast<double>(side.micros.size());
        std::array<char, 96> text {};
        std::snprintf(text.data(), text.size(), "%5.2f | %5.2f | %5.2f | %5.2f | %6.0f",
            side.total.window / n, side.total.fields / n, side.total.buttons / n,
            side.total.others / n, static_cast<double>(side.total.pixels) / n);
        return std::string(text.data());
    };
    return "| " + m_name + " | " + columns(program) + " | " + columns(floor) + " |\n";
}

} // namespace bench
