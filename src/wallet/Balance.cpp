/*
 * Clamps and formats balances, doing each range check before the conversion it protects.
 */
#include "wallet/Balance.h"

#include <climits>
#include <cmath>

namespace snowroll::wallet {

int SaturatingAdd(int a, int b) {
    // Widened first, because adding two ints past INT_MAX is undefined; 2147483647 + 1 is held
    // exactly and then cut back to 2147483647.
    const long long sum = static_cast<long long>(a) + b;
    if (sum > INT_MAX) return INT_MAX;
    if (sum < INT_MIN) return INT_MIN;
    return static_cast<int>(sum);
}

int SaturatingSub(int a, int b) {
    const long long difference = static_cast<long long>(a) - b;
    if (difference > INT_MAX) return INT_MAX;
    if (difference < INT_MIN) return INT_MIN;
    return static_cast<int>(difference);
}

int StoredBalance(int value) {
    if (value <= 0) return 0;
    const float rounded = static_cast<float>(value);
    // An int near the top rounds up to 2147483648 as a float, which does not fit an int, so the
    // cap is tested before the cast.
    if (rounded >= static_cast<float>(kMaxBalance)) return kMaxBalance;
    return static_cast<int>(rounded);
}

std::string Padded(float value, int digits) {
    long long whole = 0;
    // Infinity and NaN give 0, and the bounds keep the cast within long long.
    if (std::isfinite(value)) whole = static_cast<long long>(std::trunc(std::fmax(std::fmin(value, 1e15f), -1e15f)));
    std::string text = std::to_string(whole);
    // Padded(7.9f, 3) gives "007"; a longer number is left whole.
    if (static_cast<int>(text.size()) < digits) text.insert(0, static_cast<size_t>(digits) - text.size(), '0');
    return text;
}

}  // namespace snowroll::wallet
