#pragma once

#include <algorithm>
#include <vector>

namespace BenchDisplay
{

// Repetitions of a run on a shared machine are compared by their fastest.
inline double Fastest(const std::vector<double>& times)
{
    return times.empty() ? 0.0 : *std::min_element(times.begin(), times.end());
}

} // namespace BenchDisplay
