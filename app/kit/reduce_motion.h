#pragma once
// Whether the desktop asks for no animations. Read once from the desktop
// portal's "enable-animations" setting; false where it cannot be read.

bool reduceMotion();
