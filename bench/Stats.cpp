/*
 * Sorts the samples and picks nearest-rank percentiles: rank ceil(p·n), at least 1, counted from
 * 1. For 2000 samples the median is rank 1000, which is index 999. Empty input throws.
 */
#include "Stats.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {
double percentile(const std::vector<double>& sorted, double p) {
    const auto rank = static_cast<std::size_t>(std::ceil(p * static_cast<double>(sorted.size())));
    return sorted[std::max<std::size_t>(rank, 1) - 1];
}
} // namespace

Summary summarize(std::vector<double> samples) {
    if (samples.empty())
        throw std::invalid_argument("no samples");
    std::sort(samples.begin(), samples.end());
    return {percentile(samples, 0.5), percentile(samples, 0.99)};
}
