#pragma once
// The layout of the clip database file, held once as data: its tables with their columns in
// stored order, and the numbered statements every accessor runs. The creation and upgrade of a
// file, the row readers and the accessors all take the layout from here, so a column is named
// in one place only.

#include <cstdint>
#include <span>
#include <string>

namespace clipdb {

enum class ValueKind { Int64, Real, Text, Bytes };

enum ColumnFlag : uint32_t { kPrimaryKey = 1u << 0, kAutoIncrement = 1u << 1 };

struct Column {
    const char* name;
    ValueKind kind;
    uint32_t flags;
    int length; // declared text length; 1 when none is declared
};

struct Table {
    const char* name;
    std::span<const Column> columns;
};

enum StatementFlag : uint32_t { kRunAtCreation = 1u << 0 };

struct Statement {
    int id;
    const char* text; // values are bound to ?1, ?2 ... in order; a value used twice is bound twice
    uint32_t flags;
};

// The eight tables in creation order: drives, projects, paths, takes, thumbnails, meta,
// playlists, playlist_clips.
std::span<const Table> tables();
// The statement with that id; null when the table has none.
const Statement* findStatement(int id);
// The statements that run after every creation or upgrade (the indexes), in their order.
std::span<const Statement> creationStatements();

// "INTEGER PRIMARY KEY AUTOINCREMENT", "TEXT(255)", "BLOB" ...
std::string columnTypeText(const Column& column);
// "id INTEGER PRIMARY KEY AUTOINCREMENT,label TEXT(255),..."
std::string columnListText(const Table& table);

} // namespace clipdb
