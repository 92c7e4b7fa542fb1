#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <ostream>

#include "hud/ScoreManager.h"

namespace {

struct formatCase {
    std::int64_t num;
    const char* text;
};
void PrintTo(const formatCase& c, std::ostream* os) { *os << c.num << " -> " << c.text; }

class FormatNumber : public ::testing::TestWithParam<formatCase> {};

TEST_P(FormatNumber, GivesTheCounterText) { EXPECT_EQ(ScoreManager::FormatNumber(GetParam().num), GetParam().text); }

INSTANTIATE_TEST_SUITE_P(Table, FormatNumber,
                         ::testing::Values(
                             // Below ten thousand: whole digits, grouped by three; negatives too.
                             formatCase{0, "0"}, formatCase{999, "999"}, formatCase{1'000, "1,000"},
                             formatCase{9'999, "9,999"}, formatCase{-5, "-5"}, formatCase{-12'345, "-12,345"},
                             formatCase{std::numeric_limits<std::int64_t>::min(), "-9,223,372,036,854,775,808"},
                             // Thousands to the nearest tenth, halves away from zero, a zero tenth left out.
                             formatCase{10'000, "10k"}, formatCase{10'049, "10k"}, formatCase{10'050, "10.1k"},
                             formatCase{12'345, "12.3k"},
                             // A decimal half rounds up even where the binary fraction lies just below it.
                             formatCase{10'350, "10.4k"}, formatCase{100'000, "100k"}, formatCase{999'949, "999.9k"},
                             formatCase{999'999, "1000k"},
                             // Millions the same way, the integer digits never grouped.
                             formatCase{1'000'000, "1M"}, formatCase{1'250'000, "1.3M"}, formatCase{2'500'000, "2.5M"},
                             formatCase{12'345'678, "12.3M"}, formatCase{150'000'000, "150M"},
                             formatCase{std::numeric_limits<std::int64_t>::max(), "9223372036854.8M"}));

}  // namespace
