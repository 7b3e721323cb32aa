#pragma once
// Arithmetic on saved balances. A sum stops at the ends of a 32-bit integer
// instead of wrapping, and a stored balance is never negative and is a value
// a 32-bit float holds: the wallets pass it through one on the way to the store.
#include <string>

namespace snowroll::wallet {

// The largest balance a float holds below 2^31.
inline constexpr int kMaxBalance = 2147483520;

int SaturatingAdd(int a, int b);
int SaturatingSub(int a, int b);

// What the store keeps for an assigned balance: 0 for a negative value, the
// nearest float otherwise, at most kMaxBalance.
int StoredBalance(int value);

// A label's text: the value truncated, written in decimal and padded with
// leading zeros to at least `digits` digits.
std::string Padded(float value, int digits);

}  // namespace snowroll::wallet
