// SPDX-License-Identifier: MIT
// A classic script, which browsers load from disk (file://) where they refuse the page's modules:
// opened from disk the page cannot compute, so it shows its note in the window's place (the style
// sheet's .from-disk) rather than fields that never answer. Served, it does nothing.
if (location.protocol === "file:") {
  document.documentElement.classList.add("from-disk");
  document.getElementById("frm317").removeAttribute("aria-busy");
}
