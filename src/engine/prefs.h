#pragma once
// Stored preferences: a per-device key-value store with 32-bit integer, 32-bit float and text
// entries. Placeholder: the full store (SQLite and in-memory) is being written.
