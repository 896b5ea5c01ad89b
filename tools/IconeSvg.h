#pragma once
// The program's icon for the desktops' menus: an SVG picture (a ball on a striped
// pitch), scalable, as the icon themes take it.
#include <string>

std::string IconeSvg();
