// description.cpp: the list of the program's form descriptions.
#include "description.h"

#include <vector>

namespace {

std::vector<const TFormDescription *> &Registered()
{
    static std::vector<const TFormDescription *> descriptions;
    return descriptions;
}

} // namespace

bool RegisterFormDescription(const TFormDescription &description)
{
    Registered().push_back(&description);
    return true;
}

std::span<const TFormDescription *const> RegisteredFormDescriptions()
{
    return Registered();
}
