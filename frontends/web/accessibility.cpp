// SPDX-License-Identifier: MIT
#include "frontends/web/accessibility.h"

#include "frontends/web/markup.h"

namespace page {

bool isRowFragment(std::string_view name)
{
    for (const layout::Row &row : layout::kRows)
        if (name == row.symbolName || name == row.subscriptName || name == row.equalsName
            || name == row.unitName)
            return true;
    return false;
}

std::string accessibilityAttributes(const layout::Control &control)
{
    if (isRowFragment(control.name))
        return attribute("aria-hidden", "true");
    if (control.accessibleName.empty())
        return {};
    // An img is named by its alternative text, the others by their label; a title that differs
    // from the name becomes the description.
    return attribute(
        control.kind == layout::Kind::Picture ? "alt" : "aria-label", control.accessibleName);
}

} // namespace page
