// sumwords.dll from outside: amounts of money in Russian words.
#include <cmath>
#include <limits>
#include <memory>

#include "tests/support/TestSupport.h"
#include "tests/unit/libs/DllLoader.h"

namespace {

using testsupport::DllLoader;
using testsupport::TakeResult;

using RoubleFn = void(char16_t**, long double);

// The library is loaded once per suite into a shared static. SetUp asserts it loaded, so every
// test stops at once with dlerror's text when it did not.
class SumWords : public ::testing::Test {
protected:
    static void SetUpTestSuite() { dll_ = std::make_unique<DllLoader>("sumwords.dll"); }
    static void TearDownTestSuite() { dll_.reset(); }
    void SetUp() override { ASSERT_TRUE(dll_->IsLoaded()) << dll_->Error().toStdString(); }

    // The result pointer starts null, so the library has nothing to free. TakeResult copies the
    // text and releases the buffer.
    static QString InWords(long double value) {
        auto* fn = dll_->Symbol<RoubleFn>("RealToRouble");
        EXPECT_NE(fn, nullptr);
        if (!fn) return {};
        char16_t* result = nullptr;
        fn(&result, value);
        return TakeResult(result);
    }
    static QString Info(const char* name) { return CallInfo(*dll_, name); }

    static std::unique_ptr<DllLoader> dll_;
};
std::unique_ptr<DllLoader> SumWords::dll_;

TEST_F(SumWords, DescribesItself) {
    // Both texts are compared verbatim as the library returns them, including the line breaks.
    EXPECT_EQ(Info("DllInfo"), "Money Convert Support Dll v.1.0");
    EXPECT_EQ(Info("About"),
              "Money Convert Support Dll v.1.\r\n"
              "List of functions supported:\r\n"
              "Convert maoney Extended to String:  RealToRouble(c: Extended):WideString\r\n");
}

struct AmountCase {
    const char* name;
    long double value;
    QString words;
};
// Deriving from the fixture lets every parameterised amount share the library loaded once for the
// suite.
class Amounts : public SumWords, public ::testing::WithParamInterface<AmountCase> {};
TEST_P(Amounts, InWords) { EXPECT_EQ(InWords(GetParam().value), GetParam().words); }

// Words of a non-zero rouble part end with a blank, so two blanks precede "рубл".
INSTANTIATE_TEST_SUITE_P(
    Table, Amounts,
    ::testing::Values(AmountCase{"zero", 0, "Ноль рублей 00 копеек"},
                      AmountCase{"one", 1, "Один  рубль 00 копеек"},
                      AmountCase{"two_and_a_half", 2.5L, "Два  рубля 50 копеек"},
                      AmountCase{"ten", 10, "Десять  рублей 00 копеек"},
                      AmountCase{"eleven_eleven", 11.11L, "Одиннадцать  рублей 11 копеек"},
                      AmountCase{"twelve_oh_three", 12.03L, "Двенадцать  рублей 03 копейки"},
                      AmountCase{"twenty_one_oh_one", 21.01L, "Двадцать один  рубль 01 копейка"},
                      AmountCase{"hundred_ten", 110, "Сто десять  рублей 00 копеек"},
                      AmountCase{"thousand_one", 1001, "Одна тысяча один  рубль 00 копеек"},
                      AmountCase{"two_thousand", 2000, "Две тысячи  рублей 00 копеек"},
                      AmountCase{"five_thousand", 5000, "Пять тысяч  рублей 00 копеек"},
                      AmountCase{"eleven_thousand", 11000, "Одиннадцать тысяч  рублей 00 копеек"},
                      AmountCase{"million", 1000000, "Один миллион  рублей 00 копеек"},
                      AmountCase{"three_million", 3000000, "Три миллиона  рублей 00 копеек"},
                      AmountCase{"five_million", 5000000, "Пять миллионов  рублей 00 копеек"},
                      AmountCase{"minus_five", -5, "Минус пять  рублей 00 копеек"}),
    [](const auto& i) { return std::string(i.param.name); });

// Covers endings chosen by the last digits, such as 14 копеек and 22 копейки. It also covers
// feminine thousands (две тысячи), groups of zeros between non-zero groups and negative amounts.
INSTANTIATE_TEST_SUITE_P(
    Declension, Amounts,
    ::testing::Values(
        AmountCase{"teens_of_kopecks", 3.14L, "Три  рубля 14 копеек"},
        AmountCase{"twenty_two_kopecks", 0.22L, "Ноль рублей 22 копейки"},
        AmountCase{"every_teen", 19017.13L, "Девятнадцать тысяч семнадцать  рублей 13 копеек"},
        AmountCase{"feminine_thousands", 22345.67L,
                   "Двадцать две тысячи триста сорок пять  рублей 67 копеек"},
        AmountCase{"hundred_twelve_thousand", 112000, "Сто двенадцать тысяч  рублей 00 копеек"},
        AmountCase{"billion_and_one", 1000000001, "Один миллиард один  рубль 00 копеек"},
        AmountCase{"empty_middle_groups", 2000000000004L, "Два триллиона четыре  рубля 00 копеек"},
        AmountCase{"minus_eleven", -11, "Минус одиннадцать  рублей 00 копеек"},
        AmountCase{"minus_twenty_one", -21, "Минус двадцать один  рубль 00 копеек"},
        AmountCase{"minus_below_one_rouble", -0.5L, "Минус ноль рублей 50 копеек"},
        AmountCase{"eighteen_digits", 999999999999999999.0L,
                   "Девятьсот девяносто девять квадраллионов девятьсот девяносто девять "
                   "триллионов девятьсот девяносто девять миллиардов девятьсот девяносто "
                   "девять миллионов девятьсот девяносто девять тысяч девятьсот девяносто "
                   "девять  рублей 00 копеек"}),
    [](const auto& i) { return std::string(i.param.name); });

// Two decimals as the fixed formatting of an extended gives them: 18 significant digits
// first, then halves away from zero.
INSTANTIATE_TEST_SUITE_P(
    Rounding, Amounts,
    ::testing::Values(
        AmountCase{"half_kopeck_rounds_up", 0.125L, "Ноль рублей 13 копеек"},
        AmountCase{"smallest_half", 0.005L, "Ноль рублей 01 копейка"},
        AmountCase{"below_half", 0.0049L, "Ноль рублей 00 копеек"},
        AmountCase{"carry_into_thousands", 999.995L, "Одна тысяча  рублей 00 копеек"},
        AmountCase{"double_just_below_half", 1.005, "Один  рубль 00 копеек"},
        AmountCase{"negative_rounds_to_zero_without_sign", -0.001L, "Ноль рублей 00 копеек"},
        AmountCase{"negative_zero", -0.0L, "Ноль рублей 00 копеек"},
        AmountCase{"eighteen_significant_digits", 123456789012345678.9L,
                   "Сто двадцать три квадраллиона четыреста пятьдесят шесть триллионов "
                   "семьсот восемьдесят девять миллиардов двенадцать миллионов триста "
                   "сорок пять тысяч шестьсот семьдесят девять  рублей 00 копеек"}),
    [](const auto& i) { return std::string(i.param.name); });

// Too large for fixed notation: the formatted text itself, right-aligned in 21 characters.
INSTANTIATE_TEST_SUITE_P(
    Exponent, Amounts,
    ::testing::Values(
        AmountCase{"nineteen_digits", 1e18L, "                 1E18"},
        AmountCase{"rounds_up_to_nineteen_digits", 999999999999999999.7L, "                 1E18"},
        AmountCase{"negative", -1e20L, "                -1E20"},
        AmountCase{"fraction_digits", 1.5e25L, "               1,5E25"},
        AmountCase{"longer_than_the_field", 1.23456789012345678e300L, "1,23456789012345678E300"},
        AmountCase{"not_a_number", std::numeric_limits<long double>::quiet_NaN(),
                   "                  NAN"},
        AmountCase{"infinity", std::numeric_limits<long double>::infinity(),
                   "                  INF"},
        AmountCase{"minus_infinity", -std::numeric_limits<long double>::infinity(),
                   "                 -INF"}),
    [](const auto& i) { return std::string(i.param.name); });

// The result starts as a buffer from wide::Alloc, and two calls follow, each replacing the string
// left by the one before. Only the last result is taken and freed here, so the two earlier buffers
// must be freed by the library.
TEST_F(SumWords, ReplacesAndFreesThePreviousResult) {
    // Run under AddressSanitizer: the old string must be freed, not leaked.
    auto* fn = dll_->Symbol<RoubleFn>("RealToRouble");
    ASSERT_NE(fn, nullptr);
    char16_t* result = wide::Alloc(u"a previous string the library must free");
    fn(&result, 2);
    fn(&result, 21.01L);
    EXPECT_EQ(TakeResult(result), "Двадцать один  рубль 01 копейка");
}

}  // namespace
