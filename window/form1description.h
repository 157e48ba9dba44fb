// form1description.h: the main window as data: its properties and its 38 controls in order.
#pragma once

#include "description.h"

extern const TFormDescription Form1Description;
