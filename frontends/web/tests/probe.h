// SPDX-License-Identifier: MIT
#pragma once

// What the behaviour table's adapter rows need of the module (probe.cpp): it watches a field's
// change handler while the rows type into the page with real keys, and writes a field's text as
// the calculators do. Fields are addressed by their place in web::kTextControls, as the page
// addresses them.

#include "frontends/web/page/module.h"

#include <cstddef>

extern "C" {
// Replaces the change handler of the field at that place by one that counts its calls and keeps
// the field's text at each; the count starts at 0. Returns whether there is such a field.
int probeWatch(int control);
int probeChanges();
// The text the watched field held when its handler last ran.
const char16_t *probeSeen();
std::size_t probeSeenLength();
// The field's text as the calculators read it.
const char16_t *probeText(int control);
std::size_t probeTextLength();
// A place for units UTF-16 units that the test hands in next.
char16_t *probeBuffer(std::size_t units);
// Sets the field's text to the first units of the buffer, as the calculators set it. Returns
// whether there is such a field.
int probeWrite(int control, std::size_t units);
}
