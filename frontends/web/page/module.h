// SPDX-License-Identifier: MIT
#pragma once

// How the module meets the page: the functions it gives the page's script, by name, and the one
// it takes from the page. Built for the host (the Linux builds compile the module's code natively
// for its unit test, clang-tidy and the sanitizers) they are plain C functions, and the test
// defines the page's.

#include "frontends/web/page/fields.h"

#include <cstddef>

#if defined(__wasm__)
#define WEB_EXPORT(name) __attribute__((export_name(name)))
#define WEB_IMPORT(module, name) __attribute__((import_module(module), import_name(name)))
#else
#define WEB_EXPORT(name)
#define WEB_IMPORT(module, name)
#endif

// What the page's script calls (main.cpp; main.js says when).
extern "C" {
void start();
int controlCount();
const char *controlName(int control);
std::size_t controlNameLength(int control);
char16_t *textBuffer(std::size_t units);
void userEdit(int control, std::size_t units);
int keyPress(int control, int code);
void btC_Click();
void btCC_Click();
// The page's one function: shows text in the element kTextControls[control].
WEB_IMPORT("page", "setText")
void pageSetText(int control, const char16_t *text, std::size_t units);
}

namespace web {

// The field at that place of kTextControls once the form is built (the export start), or nullptr
// for a flag, a place out of range or before then.
[[nodiscard]] Field *fieldAt(int control);

} // namespace web
