// SPDX-FileCopyrightText: 2026 Crossword developers
// SPDX-License-Identifier: GPL-3.0-or-later
// description.cpp: the list of the program's form descriptions.
#include "description.h"

#include <vector>

namespace {

// The list is built on the first call, so descriptions registered during static initialization
// find it ready whatever order their files initialize in.
std::vector<const TFormDescription *> &Registered()
{
    static std::vector<const TFormDescription *> descriptions;
    return descriptions;
}

} // namespace

bool RegisterFormDescription(const TFormDescription &description)
{
    // Only the address is kept, so the description must outlive the list.
    Registered().push_back(&description);
    return true;
}

std::span<const TFormDescription *const> RegisteredFormDescriptions()
{
    // A later registration can reallocate the vector and invalidate this span.
    return Registered();
}

bool ShownByOneControl(const TFormDescription &description, std::string_view picture)
{
    int controls = 0;
    for (const TControlDescription &c : description.Controls) {
        // Null is tested first, since comparing would read through it.
        if (c.Kind == TControlKind::Image && c.Picture && c.Picture == picture)
            ++controls;
    }
    return controls == 1;
}
