#pragma once
// The headless match runner behind gazonne-match.
#include <string>
#include <vector>

int LanceRunner(const std::vector<std::string>& arguments);
