// SPDX-License-Identifier: MIT
#include "frontends/contract/player.h"

#include "layout/layout.h"

#include <initializer_list>
#include <istream>
#include <map>
#include <ostream>
#include <sstream>
#include <stdexcept>

namespace contract {

namespace {

// A request the player cannot do; its text goes back to the runner.
class Refused : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Writes each UTF-16 unit as four digits, highest first, so "5," becomes 0035002c. The result has
// no spaces and fits into one word of an answer, and a lone surrogate comes through unchanged.
std::string hex(std::u16string_view text)
{
    constexpr std::string_view kDigits = "0123456789abcdef";
    std::string out;
    out.reserve(text.size() * 4);
    for (const char16_t unit : text)
        for (int shift = 12; shift >= 0; shift -= 4)
            out += kDigits[(unit >> shift) & 0xf];
    return out;
}

// Accepts a value only if the whole word was read and it does not exceed the limit. The sign is
// checked separately because std::stoul takes a minus and wraps the value round.
unsigned long number(const std::string &digits, int base, unsigned long limit)
{
    std::size_t used = 0;
    unsigned long value = 0;
    try {
        value = std::stoul(digits, &used, base);
    } catch (const std::logic_error &) {
        // Covers both exceptions of std::stoul, no digits and out of range. An empty word would
        // still match a count of 0, hence the extra test for it below.
        used = 0;
    }
    if (digits.empty() || used != digits.size() || value > limit || digits[0] == '-'
        || digits[0] == '+')
        throw Refused("not a number: \"" + digits + "\"");
    return value;
}

// The reverse of hex(). An empty word gives an empty text, so a request can clear a field or the
// clipboard by leaving the word out.
std::u16string unhex(const std::string &digits)
{
    if (digits.size() % 4)
        throw Refused("a text is four hex digits a unit");
    std::u16string out;
    out.reserve(digits.size() / 4);
    for (std::size_t i = 0; i < digits.size(); i += 4)
        out += static_cast<char16_t>(number(digits.substr(i, 4), 16, 0xffff));
    return out;
}

// An unknown name and a control of the wrong kind are refused alike, so a request to click a field
// never reaches the driver.
const layout::Control &control(const std::string &name, std::initializer_list<layout::Kind> kinds)
{
    const layout::Control *found = layout::find(name);
    for (const layout::Kind kind : kinds)
        if (found && found->kind == kind)
            return *found;
    throw Refused("no such control: \"" + name + "\"");
}

const layout::Control &field(const std::string &name)
{
    return control(name, { layout::Kind::InputField, layout::Kind::ResultField });
}

// The texts a field's change handler saw, once the field is watched.
struct Watch
{
    // Counts the changes since the last "changes" request; seen keeps the latest text beyond that.
    std::size_t changes = 0;
    std::u16string seen;
};

class Player
{
public:
    // Keeps a reference to the function, which must therefore outlive the player.
    explicit Player(const std::function<std::unique_ptr<Driver>(std::string &why)> &newWindow)
        : m_newWindow(newWindow)
    { }

    // The answer to one request, without "ok".
    std::string answer(const std::string &request)
    {
        // Words that are missing stay empty, and each verb's own checks decide whether that is
        // acceptable.
        std::istringstream words(request);
        std::string verb, name, argument, extra;
        words >> verb >> name >> argument >> extra;
        if (!extra.empty())
            throw Refused("too many words");
        if (verb == "window") {
            m_watches.clear();
            // Destroys the old window before the new one is made, so the two never exist together.
            // If making it fails, there is no driver and later requests are refused until a window
            // succeeds.
            m_driver.reset();
            std::string why;
            m_driver = m_newWindow(why);
            if (!m_driver)
                throw Refused("no window: " + why);
            return {};
        }
        // Answered before driver() is asked for, so the runner can list the controls without a
        // window.
        if (verb == "controls")
            return controls();
        Driver &d = driver();
        if (verb == "focus") {
            const auto kinds = { layout::Kind::InputField, layout::Kind::ResultField,
                layout::Kind::Button };
            d.focus(control(name, kinds).name);
        } else if (verb == "type") {
            // The word is a code point in hex: 2c types a comma. Surrogates pass, as the driver's
            // type() accepts them.
            d.type(static_cast<char32_t>(number(name, 16, 0x10ffff)));
        } else if (verb == "press") {
            const std::optional<Key> key = keyNamed(name);
            if (!key)
                throw Refused("no such key: \"" + name + "\"");
            d.press(*key);
        } else if (verb == "click") {
            d.click(control(name, { layout::Kind::Button }).name);
        } else if (verb == "setClipboard") {
            d.setClipboard(unhex(name));
        } else if (verb == "clipboard") {
            return hex(d.clipboard());
        } else if (verb == "texts" || verb == "flags") {
            // Both verbs share the loop and answer name=hex pairs in the order of the layout
            // table. An empty text leaves nothing after the equals sign.
            const bool flags = verb == "flags";
            std::string out;
            for (const layout::Control &c : layout::kControls) {
                const bool isFlag = c.kind == layout::Kind::FlagLabel;
                const bool isField =
                    c.kind == layout::Kind::InputField || c.kind == layout::Kind::ResultField;
                if (flags ? isFlag : isField)
                    out += std::string(out.empty() ? "" : " ") + std::string(c.name) + "="
                        + hex(flags ? d.flag(c.name).caption() : d.field(c.name).text());
            }
            return out;
        } else if (verb == "focused") {
            return d.focused();
        } else if (verb == "write") {
            d.field(field(name).name).setText(unhex(argument));
        } else if (verb == "watch") {
            calc::TextField &watched = d.field(field(name).name);
            // The handler keeps a reference to this entry. A std::map does not move its entries
            // when others are added, so watching further fields leaves it valid. Watching a field
            // again starts from zero.
            Watch &watch = m_watches[name];
            watch = {};
            watched.setChangeHandler([&watch, &watched] {
                ++watch.changes;
                // Reads the text while the change is being handled, so it records what a
                // calculator would find at that moment.
                watch.seen = watched.text();
            });
        } else if (verb == "changes") {
            // Looks the name up without creating an entry, so a field nobody watches is refused
            // and not reported as 0 changes.
            const auto watch = m_watches.find(name);
            if (watch == m_watches.end())
                throw Refused("not watched: \"" + name + "\"");
            std::string out = std::to_string(watch->second.changes) + " " + hex(watch->second.seen);
            watch->second.changes = 0;
            return out;
        } else if (verb == "colour") {
            std::ostringstream out;
            // The width applies to the next value written, and the mask keeps that to six digits:
            // 0xff is answered as 0000ff.
            out.width(6);
            out.fill('0');
            out << std::hex << (d.fieldColour(field(name).name) & 0xffffffu);
            return out.str();
        } else {
            throw Refused("unknown request \"" + verb + "\"");
        }
        return {};
    }

private:
    Driver &driver()
    {
        if (!m_driver)
            throw Refused("no window yet");
        return *m_driver;
    }

    // Input and result fields are both reported as "field". Controls of other kinds keep a null
    // kind and are left out.
    static std::string controls()
    {
        std::string out;
        for (const layout::Control &c : layout::kControls) {
            const char *kind = nullptr;
            switch (c.kind) {
            case layout::Kind::InputField:
            case layout::Kind::ResultField:
                kind = "field";
                break;
            case layout::Kind::Button:
                kind = "button";
                break;
            case layout::Kind::FlagLabel:
                kind = "flag";
                break;
            default:
                break;
            }
            if (kind)
                out += std::string(out.empty() ? "" : " ") + std::string(c.name) + "=" + kind;
        }
        return out;
    }

    const std::function<std::unique_ptr<Driver>(std::string &why)> &m_newWindow;
    std::unique_ptr<Driver> m_driver;
    std::map<std::string, Watch> m_watches;
};

} // namespace

// Answers each request line with one line, "ok" or "error", and goes on after an error, so one
// refused request does not end the session.
int play(const std::function<std::unique_ptr<Driver>(std::string &why)> &newWindow,
    std::istream &in, std::ostream &out)
{
    Player player(newWindow);
    std::string request;
    while (std::getline(in, request)) {
        // std::getline removes only the line feed, so a carriage return before it would otherwise
        // stick to the last word.
        if (!request.empty() && request.back() == '\r')
            request.pop_back();
        try {
            const std::string answer = player.answer(request);
            out << "ok" << (answer.empty() ? "" : " ") << answer << '\n';
        } catch (const std::exception &error) {
            // A refused request, or a driver that could not do it: the runner fails the row.
            out << "error " << error.what() << '\n';
        }
        // The runner may wait for this answer before it sends more, so it must not stay in the
        // buffer.
        out.flush();
        if (!out)
            return 1;
    }
    // The end of the input is the normal way out; only a read error counts as a failure.
    return in.bad() ? 1 : 0;
}

} // namespace contract
