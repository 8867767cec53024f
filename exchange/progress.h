#pragma once
#include <functional>

namespace qht {

// How many of how many contacts an import or an export has done.
using ExchangeProgress = std::function<void(int done, int total)>;

}  // namespace qht
