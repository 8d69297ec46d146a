#pragma once
// One connection to the clip database: opens the file, creates or upgrades its tables, and runs
// the numbered statements of the layout with bound values, handing the result rows to a reader.
// No other code writes SQL for the clip database.
//
// Qt lets a connection be used only by the thread that opened it, while one object is shared by
// the interface, the engines and deck control. Each thread that runs a statement therefore gets
// a connection of its own, opened on its first statement under the object's name and the
// thread's id, and closed when the thread ends (a take's writer, a deck-control connection), so
// that the connections, each a file descriptor and a page cache, are never more than the threads
// running; a transaction belongs to the thread that began it and never holds another thread's
// statements.

#include "base/TessarayCritSec.h"

#include <QString>
#include <QVariantList>

#include <cstdint>
#include <map>
#include <shared_mutex>
#include <string>

class QSqlDatabase;
class QSqlError;
class QSqlQuery;

class TessarayDatabase {
public:
    // Steps through the executed query's rows itself; `context` is the caller's record.
    using RowReader = bool (*)(QSqlQuery& query, void* context);

    TessarayDatabase();
    virtual ~TessarayDatabase();
    TessarayDatabase(const TessarayDatabase&) = delete;
    TessarayDatabase& operator=(const TessarayDatabase&) = delete;

    // Opens (creating it when missing) the file at `path` under `connectionName`, closing an open
    // connection first; with `createOrUpgrade`, also creates the missing tables and columns and
    // the indexes. False, with the reason logged, when the file cannot be opened, is no
    // database or cannot be brought up to date.
    bool open(const std::string& path, const std::string& connectionName, bool createOrUpgrade);
    // After an open that failed: true when SQLite found the file no database or damaged (a
    // garbage or truncated file), false when it could not reach it (a folder, a file it may not
    // write, a database another program holds locked).
    bool openFoundDamage() const;
    // Closes every thread's connection and releases their names; nothing happens when closed.
    void close();
    bool isOpen() const;
    // The file open now; empty while closed.
    std::string path() const;

    // Runs statement `id` of the layout with `values` bound to ?1, ?2 ...; false when the id is
    // unknown, the statement fails (both logged) or the reader finds no row.
    bool query(int id, const QVariantList& values = {}, RowReader reader = nullptr, void* context = nullptr);
    // The id of the calling thread's last insert, -1 before any.
    int64_t lastInsertId() const;

    // Transactions of the calling thread's connection: begin fails while one is open, commit
    // and rollback when none is.
    bool beginTransaction();
    bool commitTransaction();
    bool rollbackTransaction();
    bool inTransaction() const;

protected:
    // Guards the table of connections; the accessors also guard their caches with it.
    mutable TessarayCritSec m_lock;

private:
    friend struct ThreadDatabaseUse;

    struct ThreadConnection {
        QString name;
        int64_t lastInsertId = -1;
        bool inTransaction = false;
    };

    // The calling thread's connection, opened on its first use; null while closed.
    ThreadConnection* threadConnection(QSqlDatabase& db);
    // Closes the calling thread's connection as the thread ends; nothing when it has none.
    void releaseThreadConnection();
    bool endTransaction(bool commit);
    bool execSql(QSqlDatabase& db, const QString& text, RowReader reader, void* context);
    // Notes whether a failure while opening was SQLite finding the file damaged.
    void noteOpenFailure(const QSqlError& error);
    // Creates the missing tables, columns and indexes in one transaction.
    bool createUpdateDB(QSqlDatabase& db);
    // The statements of createUpdateDB, run inside its transaction.
    bool updateTables(QSqlDatabase& db);

    // Statements hold it shared, so threads run theirs side by side (SQLite orders their
    // writes); opening and closing hold it alone.
    mutable std::shared_mutex m_lifetime;
    std::string m_path; // empty while closed
    QString m_name;
    std::map<uint64_t, ThreadConnection> m_connections; // by thread token
    bool m_openFoundDamage = false;
};
