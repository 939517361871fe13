#pragma once

#include <vector>

struct Summary {
    double median = 0;
    double p99 = 0;
};

// Nearest-rank percentiles of a set of samples.
Summary summarize(std::vector<double> samples);
