#pragma once

// How the module meets the page: the functions it gives the page's script, by name, and the one
// it takes from the page. Built for the host (the Linux builds compile the module's code natively
// for its unit test, clang-tidy and the sanitizers) they are plain C functions, and the test
// defines the page's.

#include "frontends/web/fields.h"

#if defined(__wasm__)
#define WEB_EXPORT(name) __attribute__((export_name(name)))
#define WEB_IMPORT(module, name) __attribute__((import_module(module), import_name(name)))
#else
#define WEB_EXPORT(name)
#define WEB_IMPORT(module, name)
#endif

namespace web {

// The field at that place of kTextControls once the form is built (the export start), or nullptr
// for a flag, a place out of range or before then.
[[nodiscard]] Field *fieldAt(int control);

} // namespace web
