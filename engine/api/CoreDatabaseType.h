#pragma once
// What a document's database link points to, as the engine numbers it:
// 0 a database file (also a document never linked), 1 an SQL server (never
// chosen through this API), 2 the address book.
#include <cstdint>

using CoreDatabaseType = int64_t;
