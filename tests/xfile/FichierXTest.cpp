#include "presentation/platform/FichierX.h"
#include <gtest/gtest.h>
TEST(FichierX, Compile) {}
