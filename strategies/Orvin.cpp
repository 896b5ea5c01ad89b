#include "strategies/Orvin.h"

const TModuleStrategie ModuleOrvin{"Orvin", nullptr, nullptr};
