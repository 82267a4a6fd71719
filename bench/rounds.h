// SPDX-License-Identifier: MIT
#pragma once

// The figures of the keystroke benchmarks. Each case (typing into a group, a clear button) is
// measured in rounds: in each round the program and its floor take the same keystrokes, one after
// the other, the order alternating from round to round, so that what else the machine does falls
// on both alike. A round's ratio is the median of its program keystrokes over the median of its
// floor keystrokes.

#include <string>
#include <vector>

namespace bench {

// What a keystroke repainted: how many controls of each kind, the window itself among them where
// the toolkit tells of its painting, and their area in pixels.
struct Painted
{
    int window = 0;
    int fields = 0;
    int buttons = 0;
    int others = 0; // labels, pictures
    long long pixels = 0;

    [[nodiscard]] int controls() const { return window + fields + buttons + others; }
};

// Per keystroke: its time and how many controls and pixels it repainted; and what all of them
// repainted.
struct Side
{
    std::vector<double> micros;
    std::vector<double> painted;
    std::vector<double> pixels;
    Painted total;

    void add(double us, const Painted &repainted);
};

// Whether the program goes first in this round.
[[nodiscard]] constexpr bool programFirst(std::size_t round) { return round % 2 == 0; }

class Case
{
public:
    explicit Case(std::string name);

    // Measures rounds until the program has taken count keystrokes: each round makes its steps
    // (makeSteps()), gives them to both sides in the round's order, ends the round and asks
    // whether both windows still show what they should (agree()). Prints the case's row and
    // returns true, or returns false at the first round after which they do not agree.
    template <typename MakeSteps, typename ProgramSide, typename FloorSide, typename Agree>
    bool run(
        int count, MakeSteps makeSteps, ProgramSide programSide, FloorSide floorSide, Agree agree)
    {
        for (std::size_t round = 0; int(program.micros.size()) < count; ++round) {
            const auto steps = makeSteps();
            if (programFirst(round)) {
                programSide(steps);
                floorSide(steps);
            } else {
                floorSide(steps);
                programSide(steps);
            }
            endRound();
            if (!agree())
                return false;
        }
        print();
        return true;
    }

    Side program;
    Side floor;

    // Ends a round: both sides' keystrokes since the end of the last one.
    void endRound();
    [[nodiscard]] std::size_t rounds() const { return m_ratios.size(); }

    // Its row in the table that printHeader() begins.
    void print() const;
    static void printHeader();
    // Its row in the table of what a keystroke repainted on average, which printRepaintHeader()
    // begins.
    [[nodiscard]] std::string repaintRow() const;
    static void printRepaintHeader();

private:
    std::string m_name;
    std::size_t m_programFrom = 0;
    std::size_t m_floorFrom = 0;
    std::vector<double> m_ratios;
};

// The q-quantile of the values, interpolated between neighbours; 0 for none.
[[nodiscard]] double quantile(std::vector<double> values, double q);

} // namespace bench
