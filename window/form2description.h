// form2description.h: the message dialog as data.
#pragma once

#include "description.h"

extern const TFormDescription Form2Description;
