// SPDX-License-Identifier: MIT
#pragma once

// A front end's real window as the table runner (table.py) plays it: the runner writes one
// request a line and the player answers each with one line, "ok" and what was asked for, or
// "error" and why. Texts travel as UTF-16 units, four hex digits each, so that any text (a line
// break, a lone surrogate) passes whole.
//
//   window                a new window as the program starts it; the last one goes
//   controls              ok NAME=field|button|flag ... (the window's controls by kind)
//   focus NAME            the program gives the control the focus
//   type CODEPOINT        one typed character, its code point in hex (a lone surrogate as itself)
//   press KEY             one key by its name in keys.h
//   click NAME            a click on the button
//   setClipboard TEXT     / clipboard -> ok TEXT
//   texts                 ok NAME=TEXT ... for every field; flags: the same for every flag
//   focused               ok NAME, or ok alone where no control has the focus
//   write NAME TEXT       the calculators set the field's text
//   watch NAME            the field's change handler replaced by a counter
//   changes NAME          ok COUNT TEXT: changes since the last ask, the text the handler last saw
//   colour NAME           ok RRGGBB: the field's interior as drawn

#include "frontends/contract/contract.h"

#include <functional>
#include <iosfwd>
#include <memory>

namespace contract {

// Answers the requests on in until it ends; returns the exit status of the player's program.
// newWindow makes a fresh window with its driver, or nullptr with a reason in why.
int play(const std::function<std::unique_ptr<Driver>(std::string &why)> &newWindow,
    std::istream &in, std::ostream &out);

} // namespace contract
