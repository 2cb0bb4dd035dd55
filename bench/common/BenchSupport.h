#pragma once
// What several benchmark programs share: the median of their runs.

#include <algorithm>
#include <vector>

namespace BenchSupport
{

inline double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace BenchSupport
