// SPDX-License-Identifier: MIT
// Sequences of user actions on both groups of the fake form, with the invariants that hold after
// every action by construction: flags at rest, no recalculation nested in another, each group
// confined to its own fields, clears that restore the start, and a dissipation that matches the
// texts it was computed from.

#include "calc/numbers.h"
#include "calc/tests/fake_form.h"
#include "calc/tests/oracle.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::size_t kMaxActions = 64;
constexpr std::size_t kMaxRepeat = 4096;

class Input
{
public:
    Input(const std::uint8_t *data, std::size_t size)
        : m_data(data)
        , m_size(size)
    { }
    [[nodiscard]] bool empty() const { return m_size == 0; }
    // Past the end every byte reads as zero, so a truncated action still does something.
    std::uint8_t byte()
    {
        if (m_size == 0)
            return 0;
        --m_size;
        return *m_data++;
    }
    // Low byte first; two statements, as the operands of "|" are not sequenced.
    std::uint16_t word()
    {
        const std::uint16_t low = byte();
        return static_cast<std::uint16_t>(low | byte() << 8);
    }
    char16_t unit() { return static_cast<char16_t>(word()); }

    // One pasted unit: mostly what a number text is made of and what comes near it, else any.
    char16_t pastedUnit()
    {
        static constexpr char16_t kUnits[] = { u'0', u'1', u'2', u'3', u'4', u'5', u'6', u'7', u'8',
            u'9', u',', u'-', u'.', u' ', u'e', u'E', u'+', 0xD800, 0xDFFF, 0x0000, 0xFF0C, 0xFF11,
            0x00A0 };
        const std::uint8_t b = byte();
        if (b >= 0xF0)
            return unit();
        return kUnits[b % std::size(kUnits)];
    }

private:
    const std::uint8_t *m_data;
    std::size_t m_size;
};

struct Group
{
    const char *name;
    std::vector<fake::Field *> fields;
    std::vector<fake::FlagLabel *> flags;
    std::vector<fake::Field *> dissipationOnly; // inputs whose edit recalculates nothing else
    fake::Field *il;
    fake::Field *vin;
    fake::Field *vout;
    fake::Field *pv;
    // Whether an empty dissipation means that its own step failed: true after an edit that only
    // recomputes the dissipation and after a clear, false after an edit that first recomputes a
    // resistor, a voltage or a current, whose failure also blanks the dissipation.
    bool emptyMeansFailed = true;

    std::array<std::string_view, 2> flagNames; // as the log names them

    [[nodiscard]] bool owns(std::string_view name) const
    {
        for (const fake::Field *f : fields)
            if (f->name() == name)
                return true;
        return name == flagNames[0] || name == flagNames[1];
    }
};

struct Snapshot
{
    std::vector<std::u16string> texts;
    std::vector<std::u16string> captions;
    bool operator==(const Snapshot &) const = default;
};

Snapshot snapshot(const Group &group)
{
    Snapshot s;
    for (const fake::Field *f : group.fields)
        s.texts.push_back(f->text());
    for (const fake::FlagLabel *f : group.flags)
        s.captions.push_back(f->caption());
    return s;
}

struct Harness
{
    fake::Form form;
    Group voltage { "constant voltage",
        { &form.txtIadj, &form.txtR1, &form.txtR2, &form.txtVout, &form.txtILmax, &form.txtVin,
            &form.txtPV },
        { &form.bolR, &form.bolV }, { &form.txtILmax, &form.txtVin }, &form.txtILmax, &form.txtVin,
        &form.txtVout, &form.txtPV, true, { "bolR", "bolV" } };
    Group current { "constant current",
        { &form.txtVrefC, &form.txtR1C, &form.txtILC, &form.txtVinC, &form.txtVoutC, &form.txtPvC },
        { &form.bolRc, &form.bolIc }, { &form.txtVinC, &form.txtVoutC }, &form.txtILC,
        &form.txtVinC, &form.txtVoutC, &form.txtPvC, true, { "bolRc", "bolIc" } };
    // The eleven fields a user edits; never the two dissipations.
    std::array<fake::Field *, 11> inputs { &form.txtIadj, &form.txtR1, &form.txtR2, &form.txtVout,
        &form.txtILmax, &form.txtVin, &form.txtVrefC, &form.txtR1C, &form.txtILC, &form.txtVinC,
        &form.txtVoutC };

    std::string action; // what the current action did, for the failure report
};

std::string shortText(std::u16string_view text)
{
    std::string out = fake::utf8(text.substr(0, 60));
    if (text.size() > 60)
        out += "...(" + std::to_string(text.size()) + " units)";
    return out;
}

[[noreturn]] void fail(const Harness &h, const std::string &what)
{
    std::fprintf(stderr, "fuzz_editing: %s\n  after: %s\n  log:\n", what.c_str(), h.action.c_str());
    for (const std::string &line : h.form.log.lines)
        std::fprintf(stderr, "    %s\n", line.substr(0, 120).c_str());
    std::fprintf(stderr, "  fields:\n");
    for (const Group *g : { &h.voltage, &h.current }) {
        for (const fake::Field *f : g->fields)
            std::fprintf(
                stderr, "    %s = '%s'\n", f->name().c_str(), shortText(f->text()).c_str());
        for (const fake::FlagLabel *f : g->flags)
            std::fprintf(stderr, "    flag %s\n", fake::utf8(f->caption()).c_str());
    }
    __builtin_trap();
}

void checkDissipation(const Harness &h, const Group &g)
{
    const std::optional<double> power =
        oracle::dissipation(g.il->text(), g.vin->text(), g.vout->text());
    const std::u16string shown = g.pv->text();
    if (shown.empty()) {
        if (power && g.emptyMeansFailed)
            fail(h, g.pv->name() + " is empty though its inputs give a finite dissipation");
        return;
    }
    if (!power)
        fail(h, g.pv->name() + " shows a value though its inputs give none");
    if (shown != calc::NumberToText(*power, "0.0"))
        fail(h,
            g.pv->name() + " = '" + fake::utf8(shown) + "' differs from its inputs' '"
                + fake::utf8(calc::NumberToText(*power, "0.0")) + "'");
}

// Which group a log line's field or flag belongs to, from "  user txtR1 = '...'" or "  bolR = 1".
const Group *ownerOf(const Harness &h, std::string_view line)
{
    line.remove_prefix(std::min(line.find_first_not_of(' '), line.size()));
    if (line.starts_with("user "))
        line.remove_prefix(5);
    const std::string_view name = line.substr(0, line.find(' '));
    for (const Group *g : { &h.voltage, &h.current })
        if (g->owns(name))
            return g;
    return nullptr;
}

void checkAfter(Harness &h, Group &acted, Group &other, const Snapshot &otherBefore,
    fake::Field *edited, bool cleared)
{
    for (const Group *g : { &h.voltage, &h.current })
        for (const fake::FlagLabel *f : g->flags)
            if (f->caption() != u"0")
                fail(h, std::string("a flag of the ") + g->name + " group is not at rest");

    for (const std::string &line : h.form.log.lines) {
        if (line.starts_with("    "))
            fail(h, "a recalculation ran nested inside another: " + line.substr(0, 80));
        if (ownerOf(h, line) != &acted)
            fail(h,
                std::string("the ") + acted.name
                    + " group wrote outside itself: " + line.substr(0, 80));
    }
    if (snapshot(other) != otherBefore)
        fail(h, std::string("the ") + other.name + " group changed");

    if (cleared)
        for (std::size_t i = 0; i < acted.fields.size(); ++i)
            if (acted.fields[i]->text() != calc::startText(acted.fields[i]->name()))
                fail(h, "the clear left " + acted.fields[i]->name() + " off its start text");

    // Nothing logged means no handler ran and the group's state, this flag included, stands.
    if (!h.form.log.lines.empty()) {
        bool onlyDissipation = false;
        for (const fake::Field *f : acted.dissipationOnly)
            onlyDissipation = onlyDissipation || f == edited;
        acted.emptyMeansFailed = cleared || onlyDissipation;
    }
    checkDissipation(h, h.voltage);
    checkDissipation(h, h.current);
}

Group &groupOf(Harness &h, const fake::Field *field)
{
    for (const fake::Field *f : h.voltage.fields)
        if (f == field)
            return h.voltage;
    return h.current;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    Input in(data, size);
    Harness h;
    for (std::size_t n = 0; n < kMaxActions && !in.empty(); ++n) {
        const std::uint8_t op = in.byte() % 7;
        fake::Field *field = nullptr;
        bool cleared = false;
        Group *acted = nullptr;
        if (op <= 4) {
            field = h.inputs[in.byte() % h.inputs.size()];
            acted = &groupOf(h, field);
        } else {
            acted = op == 5 ? &h.voltage : &h.current;
        }
        Group &other = acted == &h.voltage ? h.current : h.voltage;
        const Snapshot otherBefore = snapshot(other);
        h.form.log.lines.clear();

        switch (op) {
        case 0:
        case 1: {
            // A typed key through the keystroke filter.
            static constexpr char16_t kKeys[] = { u'0', u'1', u'2', u'3', u'4', u'5', u'6', u'7',
                u'8', u'9', u',', u'\b', u'-', u'.' };
            const std::uint8_t k = in.byte();
            const char16_t key = k % 16 < std::size(kKeys) ? kKeys[k % 16] : in.unit();
            h.action = "type " + std::to_string(key) + " into " + field->name();
            field->type(std::u16string(1, key));
            break;
        }
        case 2:
        case 3: {
            // A paste, replacing the text or at its end; a repeat pastes one unit many times.
            const bool append = (in.byte() & 1) != 0;
            std::u16string pasted;
            if (op == 2) {
                const std::size_t length = in.byte();
                for (std::size_t i = 0; i < length && !in.empty(); ++i)
                    pasted.push_back(in.pastedUnit());
            } else {
                const char16_t u = in.pastedUnit();
                const std::size_t count = in.word() % (kMaxRepeat + 1);
                pasted.assign(count, u);
            }
            h.action = std::string(append ? "append '" : "paste '") + shortText(pasted) + "' to "
                + field->name();
            field->edit(append ? field->text() + pasted : pasted);
            break;
        }
        case 4:
            h.action = "erase " + field->name();
            field->edit(u"");
            break;
        case 5:
            h.action = "btC_Click";
            cleared = true;
            h.form.voltage.btC_Click();
            break;
        default:
            h.action = "btCC_Click";
            cleared = true;
            h.form.current.btCC_Click();
            break;
        }
        checkAfter(h, *acted, other, otherBefore, field, cleared);
    }
    return 0;
}
