/*
 * Reduces repeated samples to median, minimum and maximum, and prints rows as tab-separated lines
 * with a verdict worked out from the row's ratio and target.
 */
#include "table_rows.hpp"

#include <algorithm>

namespace glimvora::bench {

// Takes a copy because it sorts. An even count averages the middle pair: 4, 1, 3, 2 gives 2.5. No
// samples give all zeros.
Spread spread_of(std::vector<double> samples) {
  if (samples.empty()) return {};
  std::sort(samples.begin(), samples.end());
  const std::size_t n = samples.size();
  const double median = n % 2 ? samples[n / 2] : (samples[n / 2 - 1] + samples[n / 2]) / 2;
  return {median, samples.front(), samples.back()};
}

namespace {
// Only the median ratio decides, and a ratio equal to the bound counts as met.
const char* verdict(const Row& row) {
  switch (row.target.kind) {
    case Target::AtLeast: return row.ratio.median >= row.target.bound ? "met" : "MISSED";
    case Target::AtMost: return row.ratio.median <= row.target.bound ? "met" : "MISSED";
    case Target::None: break;
  }
  return "-";
}

// Two significant digits are for display only: 1.2 prints as <=1.2 and 5.0 as >=5, while the
// verdict uses the full bound.
std::string target_text(const Target& t) {
  char text[32];
  switch (t.kind) {
    case Target::AtLeast: std::snprintf(text, sizeof text, ">=%.2g", t.bound); return text;
    case Target::AtMost: std::snprintf(text, sizeof text, "<=%.2g", t.bound); return text;
    case Target::None: break;
  }
  return "-";
}
}  // namespace

void write_rows(std::FILE* out, const std::vector<Row>& rows, bool header) {
  if (header)
    std::fprintf(out,
                 "fig\tinput\tmeasure\tmedian\tmin\tmax\tunit\tversus\tratio\tratio_min\tratio_"
                 "max\ttarget\tverdict\n");
  for (const Row& r : rows) {
    std::fprintf(out, "%s\t%s\t%s\t%.4g\t%.4g\t%.4g\t%s\t", r.figure.c_str(), r.input.c_str(),
                 r.measure.c_str(), r.value.median, r.value.min, r.value.max, r.unit.c_str());
    // Four dashes stand in for the peer and its three ratio fields, so a line has 13 fields either
    // way.
    if (r.versus.empty())
      std::fprintf(out, "-\t-\t-\t-\t");
    else
      std::fprintf(out, "%s\t%.3g\t%.3g\t%.3g\t", r.versus.c_str(), r.ratio.median, r.ratio.min, r.ratio.max);
    std::fprintf(out, "%s\t%s\n", target_text(r.target).c_str(), verdict(r));
  }
}

}  // namespace glimvora::bench
