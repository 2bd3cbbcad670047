/*
 * Numbers the four record moves 0 to 3 and turns such a number back into a move, or into none.
 */
#pragma once
// The record the record grid moves to.
#include <optional>

enum class DatabaseSelectRecordType { first = 0, previous = 1, last = 2, next = 3 };

inline std::optional<DatabaseSelectRecordType> databaseSelectRecordType(long long raw) {
    if (raw < 0 || raw > 3) return std::nullopt;
    return static_cast<DatabaseSelectRecordType>(raw);
}

inline int rawValue(DatabaseSelectRecordType t) { return static_cast<int>(t); }
