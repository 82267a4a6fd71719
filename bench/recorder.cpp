// SPDX-License-Identifier: MIT
#include "bench/recorder.h"

#include "calc/form.h"
#include "calc/groups.h"
#include "layout/layout.h"

#include <functional>
#include <map>
#include <stdexcept>
#include <string>

namespace bench {

namespace {

// An in-memory text field for the form's calculation code. Only setText is logged, so a step holds
// what the program wrote and not the user's own keystroke, which goes through edit.
class Field final : public calc::TextField
{
public:
    // The log is a reference to the form's pointer, so redirecting that one pointer switches
    // recording for every field at once.
    Field(std::string_view name, std::vector<FieldWrite> *&log)
        : m_name(name)
        , m_log(log)
    {
        const std::string_view start = layout::startText(name); // ASCII
        m_text.assign(start.begin(), start.end());
    }

    [[nodiscard]] std::u16string text() const override { return m_text; }
    void setText(std::u16string_view text) override
    {
        m_text = text;
        // Logged before the change is raised: if a change handler writes to other fields, those
        // writes follow this one in the log, in the order a replay needs.
        if (m_log)
            m_log->push_back({ m_name, m_text });
        raiseChange();
    }

    // A user's edit: the change follows only when the text changed.
    void edit(std::u16string text)
    {
        if (text == m_text)
            return;
        m_text = std::move(text);
        raiseChange();
    }

private:
    std::string_view m_name;
    std::vector<FieldWrite> *&m_log;
    std::u16string m_text;
};

class FlagLabel final : public calc::FlagLabel
{
public:
    [[nodiscard]] std::u16string caption() const override { return m_caption; }
    void setCaption(std::u16string_view caption) override { m_caption = caption; }

private:
    std::u16string m_caption = u"0";
};

// Throws on an unknown name instead of adding an entry, so a misspelt control name cannot pass
// unnoticed.
template <typename T>
T &byName(std::map<std::string_view, T, std::less<>> &all, std::string_view name)
{
    const auto it = all.find(name);
    if (it == all.end())
        throw std::invalid_argument("no control " + std::string(name));
    return it->second;
}

} // namespace

struct Recorder::Form
{
    // Null between steps, which turns recording off. The fields keep a reference to this member,
    // so a Form must stay at one address.
    std::vector<FieldWrite> *log = nullptr; // the writes of the step under way
    std::map<std::string_view, Field, std::less<>> fields;
    std::map<std::string_view, FlagLabel, std::less<>> flags;
    // Declared last and so destroyed first, while the fields and flags it looks up still exist.
    std::unique_ptr<calc::Groups> groups;

    Form()
    {
        for (const layout::Control &control : layout::kControls) {
            if (control.kind == layout::Kind::InputField
                || control.kind == layout::Kind::ResultField)
                fields.try_emplace(control.name, control.name, log);
            else if (control.kind == layout::Kind::FlagLabel)
                flags.try_emplace(control.name);
        }
        // The references handed out stay valid because map nodes do not move.
        groups = std::make_unique<calc::Groups>(
            [this](std::string_view name) -> calc::TextField & { return byName(fields, name); },
            [this](std::string_view name) -> calc::FlagLabel & { return byName(flags, name); });
    }
};

Recorder::Recorder()
    : m_form(std::make_unique<Form>())
{ }

Recorder::~Recorder() = default;

// The filter's return value decides the edit, not the key itself: 0 drops it, backspace removes
// the last character, any other code is appended. With "12" in the field, a returned '3' gives
// "123" and a backspace "1".
Step Recorder::type(std::string_view field, char16_t key)
{
    Step step;
    Field &target = byName(m_form->fields, field);
    m_form->log = &step.writes;
    const std::int16_t code = target.raiseKeyPress(static_cast<std::int16_t>(key));
    if (code == 0) {
        step.dropped = true;
    } else {
        // Read after the key press handler has run, so a text it may have set is kept. Backspace
        // in an empty field leaves it empty, and edit then raises no change.
        std::u16string next = target.text();
        if (code != u'\b')
            next.push_back(static_cast<char16_t>(code));
        else if (!next.empty())
            next.pop_back();
        target.edit(std::move(next));
    }
    // The log points into the local step, so it is cleared before the step is returned.
    m_form->log = nullptr;
    return step;
}

Step Recorder::click(std::string_view button)
{
    Step step;
    m_form->log = &step.writes;
    if (button == "btC")
        m_form->groups->voltage.btC_Click();
    else if (button == "btCC")
        m_form->groups->current.btCC_Click();
    else
        throw std::invalid_argument("no clear button " + std::string(button));
    m_form->log = nullptr;
    return step;
}

std::u16string Recorder::text(std::string_view field) const
{
    return byName(m_form->fields, field).text();
}

std::vector<std::string_view> Recorder::fieldNames()
{
    std::vector<std::string_view> names;
    for (const layout::Control &control : layout::kControls)
        if (control.kind == layout::Kind::InputField || control.kind == layout::Kind::ResultField)
            names.push_back(control.name);
    return names;
}

} // namespace bench
