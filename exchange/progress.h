#pragma once
#include <functional>

namespace qht {

// How far an import or an export has got: `done` of `total` contacts, or bytes of the file read.
using ExchangeProgress = std::function<void(long long done, long long total)>;

}  // namespace qht
