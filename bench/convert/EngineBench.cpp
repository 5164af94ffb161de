// Micro-benchmark of the engine: TConvert::Convert over a mix of codes that
// takes every converter path (site rules, low range, high range, invalid).
#include <benchmark/benchmark.h>

#include "engine/TConvert.h"

namespace {

struct Codes {
  const char* site;
  const char* histology;
  const char* behavior;
};

const Codes kMix[] = {{"C500", "8500", "3"}, {"C739", "8510", "3"}, {"C500", "8580", "1"}, {"C421", "9981", "1"},
                      {"C500", "8120", "0"}, {"D500", "8000", "3"}, {"C500", "8005", "3"}, {"C160", "8930", "3"}};

void BM_Convert(benchmark::State& state) {
  char histology[5] = "9999", behavior[2] = "9", flags[5] = "0000";
  std::size_t i = 0;
  for (auto _ : state) {
    const Codes& c = kMix[i++ % (sizeof kMix / sizeof kMix[0])];
    benchmark::DoNotOptimize(TConvert::Convert(c.site, c.histology, c.behavior, histology, behavior, flags));
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}
BENCHMARK(BM_Convert);

}  // namespace
