// SPDX-License-Identifier: MIT
#pragma once

// A recording stand-in for the window: fields and flags that log every write, indented by how
// deeply it is nested in change handlers, so that tests can see the order of writes and which
// handler ran inside which.

#include "calc/form.h"
#include "calc/groups.h"

#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

namespace fake {

inline std::string utf8(std::u16string_view text)
{
    std::string out;
    for (char16_t c : text)
        out += c < 0x80 ? static_cast<char>(c) : '?';
    return out;
}

struct Log
{
    std::vector<std::string> lines;
    int depth = 0;
    void add(const std::string &line)
    {
        lines.push_back(std::string(2 * static_cast<std::size_t>(depth), ' ') + line);
    }
};

class Field : public calc::TextField
{
public:
    Field(std::string name, Log &log, std::u16string text = {})
        : m_name(std::move(name))
        , m_log(log)
        , m_text(std::move(text))
    { }

    [[nodiscard]] const std::string &name() const { return m_name; }
    [[nodiscard]] std::u16string text() const override { return m_text; }
    void setText(std::u16string_view text) override
    {
        m_text = text;
        m_log.add(m_name + " = '" + utf8(m_text) + "'");
        ++m_log.depth;
        raiseChange();
        --m_log.depth;
    }

    // A user edit: the new text, then the change, and no change when the text stays.
    void edit(std::u16string_view text)
    {
        if (text == m_text)
            return;
        m_text = text;
        m_log.add("user " + m_name + " = '" + utf8(m_text) + "'");
        ++m_log.depth;
        raiseChange();
        --m_log.depth;
    }

    // Typing at the end of the text: each character passes the keystroke handler first;
    // u'\b' is backspace.
    void type(std::u16string_view keys)
    {
        for (char16_t key : keys) {
            const auto code = static_cast<std::int16_t>(key);
            if (raiseKeyPress(code) == 0)
                continue;
            std::u16string next = m_text;
            if (key == u'\b') {
                if (!next.empty())
                    next.pop_back();
            } else {
                next.push_back(key);
            }
            edit(next);
        }
    }

private:
    std::string m_name;
    Log &m_log;
    std::u16string m_text;
};

class FlagLabel : public calc::FlagLabel
{
public:
    FlagLabel(std::string name, Log &log)
        : m_name(std::move(name))
        , m_log(log)
    { }
    [[nodiscard]] const std::string &name() const { return m_name; }
    [[nodiscard]] std::u16string caption() const override { return m_caption; }
    void setCaption(std::u16string_view caption) override
    {
        m_caption = caption;
        m_log.add(m_name + " = " + utf8(m_caption));
    }

private:
    std::string m_name;
    Log &m_log;
    std::u16string m_caption = u"0";
};

// The whole window's worth of fields and flags in their start-up state, with both groups bound.
struct Form
{
    Log log;
    Field txtVrefC { "txtVrefC", log, calc::startText("txtVrefC") };
    Field txtR1C { "txtR1C", log };
    Field txtILC { "txtILC", log };
    Field txtVinC { "txtVinC", log };
    Field txtVoutC { "txtVoutC", log };
    Field txtPvC { "txtPvC", log };
    FlagLabel bolRc { "bolRc", log };
    FlagLabel bolIc { "bolIc", log };

    Field txtIadj { "txtIadj", log, calc::startText("txtIadj") };
    Field txtR1 { "txtR1", log, calc::startText("txtR1") };
    Field txtR2 { "txtR2", log };
    Field txtVout { "txtVout", log };
    Field txtILmax { "txtILmax", log };
    Field txtVin { "txtVin", log };
    Field txtPV { "txtPV", log };
    FlagLabel bolR { "bolR", log };
    FlagLabel bolV { "bolV", log };

    // Both groups, bound to the fields and flags by their names as a window binds them.
    calc::Groups groups { [this](
                              std::string_view name) -> calc::TextField & { return field(name); },
        [this](std::string_view name) -> calc::FlagLabel & { return flag(name); } };
    calc::CurrentGroup &current = groups.current;
    calc::VoltageGroup &voltage = groups.voltage;

    // The field of that name; a name that is none is a fault of the test.
    Field &field(std::string_view name)
    {
        for (Field *f : { &txtVrefC, &txtR1C, &txtILC, &txtVinC, &txtVoutC, &txtPvC, &txtIadj,
                 &txtR1, &txtR2, &txtVout, &txtILmax, &txtVin, &txtPV })
            if (f->name() == name)
                return *f;
        throw std::invalid_argument("no field " + std::string(name));
    }

    FlagLabel &flag(std::string_view name)
    {
        for (FlagLabel *f : { &bolRc, &bolIc, &bolR, &bolV })
            if (f->name() == name)
                return *f;
        throw std::invalid_argument("no flag " + std::string(name));
    }
};

} // namespace fake
