#include "library/TessarayDatabase.h"

#include "base/TessarayDbg.h"
#include "library/ClipDatabaseSchema.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <set>
#include <vector>

namespace {

QByteArray local(const QString& text) { return text.toLocal8Bit(); }

// A name of our own when the caller gives none, so two objects never share a Qt connection.
QString baseConnectionName(const std::string& requested)
{
    if (!requested.empty())
        return QString::fromStdString(requested);
    static std::atomic<unsigned> counter{0};
    return QStringLiteral("TessarayDatabase-%1").arg(counter++);
}

// Unique for each thread the process ever runs: the system reuses the ids of ended threads,
// and Qt refuses a connection that another (even an ended) thread opened.
uint64_t threadToken()
{
    static std::atomic<uint64_t> counter{0};
    thread_local const uint64_t token = ++counter;
    return token;
}

bool readColumnNames(QSqlQuery& query, void* context)
{
    auto& names = *static_cast<std::set<QString>*>(context);
    while (query.next())
        names.insert(query.value(1).toString());
    return true;
}

// "CREATE UNIQUE INDEX IF NOT EXISTS takes_name ON takes (name)" names takes_name.
QString indexName(const char* statement)
{
    const QString text = QString::fromLatin1(statement);
    const int on = text.indexOf(QStringLiteral(" ON "));
    const int blank = text.lastIndexOf(QLatin1Char(' '), on - 1);
    return text.mid(blank + 1, on - blank - 1);
}

// SQLite's primary result codes for a file that is not a database or is damaged.
constexpr int kSqliteCorrupt = 11;
constexpr int kSqliteNotADatabase = 26;

// Every database object alive, so that a thread that ends closes its connections only in those.
std::mutex g_liveLock;
std::set<const TessarayDatabase*> g_liveDatabases;

// The component the table creation and upgrade log under.
constexpr const char* kUpdateComponent = "TessarayDatabase::createUpdateDB";

} // namespace

// The databases the thread opened a connection in; its end closes those still alive.
struct ThreadDatabaseUse {
    std::vector<TessarayDatabase*> databases;

    ~ThreadDatabaseUse()
    {
        std::lock_guard live(g_liveLock);
        for (TessarayDatabase* database : databases)
            if (g_liveDatabases.count(database))
                database->releaseThreadConnection();
    }
};

namespace {

thread_local ThreadDatabaseUse t_databaseUse;

// Remembers that the calling thread has a connection in `database`. The list is the thread's
// own, so this takes no lock: a statement calls it holding the database's lifetime lock, and the
// thread's end takes the live list's lock before that one. A database gone since stays listed
// until then, where the live list leaves it out.
void noteThreadUse(TessarayDatabase* database)
{
    std::vector<TessarayDatabase*>& used = t_databaseUse.databases;
    if (std::find(used.begin(), used.end(), database) == used.end())
        used.push_back(database);
}

} // namespace

TessarayDatabase::TessarayDatabase()
{
    std::lock_guard live(g_liveLock);
    g_liveDatabases.insert(this);
}

TessarayDatabase::~TessarayDatabase()
{
    {
        std::lock_guard live(g_liveLock);
        g_liveDatabases.erase(this);
    }
    close();
}

bool TessarayDatabase::open(const std::string& path, const std::string& connectionName, bool createOrUpgrade)
{
    close();
    TSY_LOG("%s: Opening database %s...", "TessarayDatabase::open", path.c_str());
    const QString name = baseConnectionName(connectionName);
    if (QSqlDatabase::contains(name)) {
        TSY_LOG("%s: Connection %s is already in use", "TessarayDatabase::open", local(name).constData());
        return false;
    }
    std::unique_lock lifetime(m_lifetime);
    m_openFoundDamage = false;
    QString failure;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(QString::fromStdString(path));
        // SQLite reads the file lazily: a first statement tells a database from any other file.
        if (!db.open()) {
            failure = db.lastError().text();
            noteOpenFailure(db.lastError());
        } else if (QSqlQuery probe(db); !probe.exec(QStringLiteral("PRAGMA schema_version"))) {
            failure = probe.lastError().text();
            noteOpenFailure(probe.lastError());
        } else if (createOrUpgrade && !createUpdateDB(db))
            failure = QStringLiteral("the tables cannot be created or brought up to date");
        if (!failure.isEmpty())
            db.close();
    }
    if (!failure.isEmpty()) {
        QSqlDatabase::removeDatabase(name);
        TSY_LOG("Clip database %s cannot be opened: %s", path.c_str(), local(failure).constData());
        return false;
    }
    m_openFoundDamage = false;
    {
        std::lock_guard guard(m_lock);
        m_path = path;
        m_name = name;
        m_connections[threadToken()] = ThreadConnection{name};
    }
    lifetime.unlock();
    noteThreadUse(this);
    return true;
}

bool TessarayDatabase::openFoundDamage() const
{
    std::shared_lock lifetime(m_lifetime);
    return m_openFoundDamage;
}

void TessarayDatabase::noteOpenFailure(const QSqlError& error)
{
    // Qt gives SQLite's result code as text; the primary code is its low byte.
    const int code = error.nativeErrorCode().toInt() & 0xff;
    if (code == kSqliteCorrupt || code == kSqliteNotADatabase)
        m_openFoundDamage = true;
}

void TessarayDatabase::close()
{
    std::unique_lock lifetime(m_lifetime);
    std::lock_guard guard(m_lock);
    for (const auto& [thread, connection] : m_connections) {
        if (thread == threadToken())
            QSqlDatabase::database(connection.name, false).close();
        // A connection of another thread closes with its driver as Qt releases it.
        QSqlDatabase::removeDatabase(connection.name);
    }
    m_connections.clear();
    m_path.clear();
    m_name.clear();
}

bool TessarayDatabase::isOpen() const
{
    std::lock_guard guard(m_lock);
    return !m_path.empty();
}

std::string TessarayDatabase::path() const
{
    std::lock_guard guard(m_lock);
    return m_path;
}

TessarayDatabase::ThreadConnection* TessarayDatabase::threadConnection(QSqlDatabase& db)
{
    std::unique_lock guard(m_lock);
    if (m_path.empty())
        return nullptr;
    auto found = m_connections.find(threadToken());
    if (found == m_connections.end()) {
        const QString name = m_name + QStringLiteral("@%1").arg(qulonglong(threadToken()), 0, 16);
        QSqlDatabase opened = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        opened.setDatabaseName(QString::fromStdString(m_path));
        if (!opened.open()) {
            TSY_LOG("%s: Failed to open connection %s: %s", "TessarayDatabase::open", local(name).constData(),
                    local(opened.lastError().text()).constData());
            opened = QSqlDatabase();
            QSqlDatabase::removeDatabase(name);
            return nullptr;
        }
        found = m_connections.emplace(threadToken(), ThreadConnection{name}).first;
        db = QSqlDatabase::database(found->second.name, false);
        guard.unlock();
        noteThreadUse(this);
        return &found->second;
    }
    db = QSqlDatabase::database(found->second.name, false);
    return &found->second;
}

void TessarayDatabase::releaseThreadConnection()
{
    std::shared_lock lifetime(m_lifetime);
    std::lock_guard guard(m_lock);
    const auto found = m_connections.find(threadToken());
    if (found == m_connections.end())
        return;
    const QString name = found->second.name;
    m_connections.erase(found);
    QSqlDatabase::database(name, false).close();
    QSqlDatabase::removeDatabase(name);
}

bool TessarayDatabase::query(int id, const QVariantList& values, RowReader reader, void* context)
{
    std::shared_lock lifetime(m_lifetime);
    QSqlDatabase db;
    ThreadConnection* connection = threadConnection(db);
    if (!connection)
        return false;
    const clipdb::Statement* statement = clipdb::findStatement(id);
    if (!statement) {
        TSY_LOG("%s: Query %d not found", "TessarayDatabase::query", id);
        return false;
    }
    QSqlQuery query(db);
    if (!query.prepare(QString::fromLatin1(statement->text))) {
        TSY_LOG("%s: Failed to create query %s: %s", "TessarayDatabase::createQuery", statement->text,
                local(query.lastError().text()).constData());
        TSY_LOG("%s: Failed to create query %s", "TessarayDatabase::query", statement->text);
        return false;
    }
    for (int i = 0; i < values.size(); ++i)
        query.bindValue(i, values[i]);
    if (!query.exec()) {
        TSY_LOG("%s: Failed to exec query: %s", "TessarayDatabase::execQuery",
                local(query.lastError().text()).constData());
        return false;
    }
    if (const QVariant inserted = query.lastInsertId(); inserted.isValid())
        connection->lastInsertId = inserted.toLongLong();
    const bool result = reader ? reader(query, context) : true;
    query.finish();
    return result;
}

int64_t TessarayDatabase::lastInsertId() const
{
    std::lock_guard guard(m_lock);
    const auto found = m_connections.find(threadToken());
    return found == m_connections.end() ? -1 : found->second.lastInsertId;
}

bool TessarayDatabase::beginTransaction()
{
    std::shared_lock lifetime(m_lifetime);
    QSqlDatabase db;
    ThreadConnection* connection = threadConnection(db);
    if (!connection || connection->inTransaction || !db.transaction())
        return false;
    connection->inTransaction = true;
    return true;
}

bool TessarayDatabase::commitTransaction() { return endTransaction(true); }

bool TessarayDatabase::rollbackTransaction() { return endTransaction(false); }

bool TessarayDatabase::endTransaction(bool commit)
{
    std::shared_lock lifetime(m_lifetime);
    QSqlDatabase db;
    ThreadConnection* connection = threadConnection(db);
    if (!connection || !connection->inTransaction || !(commit ? db.commit() : db.rollback()))
        return false;
    connection->inTransaction = false;
    return true;
}

bool TessarayDatabase::inTransaction() const
{
    std::lock_guard guard(m_lock);
    const auto found = m_connections.find(threadToken());
    return found != m_connections.end() && found->second.inTransaction;
}

bool TessarayDatabase::execSql(QSqlDatabase& db, const QString& text, RowReader reader, void* context)
{
    QSqlQuery query(db);
    if (!query.prepare(text)) {
        TSY_LOG("%s: Failed to create query %s: %s", "TessarayDatabase::createQuery", local(text).constData(),
                local(query.lastError().text()).constData());
        noteOpenFailure(query.lastError());
        return false;
    }
    if (!query.exec()) {
        TSY_LOG("%s: Failed to exec query: %s", "TessarayDatabase::execQuery",
                local(query.lastError().text()).constData());
        noteOpenFailure(query.lastError());
        return false;
    }
    return reader ? reader(query, context) : true;
}

bool TessarayDatabase::createUpdateDB(QSqlDatabase& db)
{
    // One transaction for every statement: the file is brought up to date whole or not at all,
    // and is written once rather than once a statement.
    if (!db.transaction()) {
        TSY_LOG("%s: Failed to begin a transaction: %s", kUpdateComponent, local(db.lastError().text()).constData());
        return false;
    }
    if (!updateTables(db)) {
        db.rollback();
        return false;
    }
    if (!db.commit()) {
        TSY_LOG("%s: Failed to commit: %s", kUpdateComponent, local(db.lastError().text()).constData());
        db.rollback();
        return false;
    }
    return true;
}

bool TessarayDatabase::updateTables(QSqlDatabase& db)
{
    bool added = false;
    for (const clipdb::Table& table : clipdb::tables()) {
        const QString name = QString::fromLatin1(table.name);
        const QString create = QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (%2)")
                                   .arg(name, QString::fromStdString(clipdb::columnListText(table)));
        if (!execSql(db, create, nullptr, nullptr)) {
            TSY_LOG("%s: Failed to create table %s", kUpdateComponent, table.name);
            return false;
        }
        std::set<QString> present;
        if (!execSql(db, QStringLiteral("PRAGMA table_info(%1)").arg(name), readColumnNames, &present)) {
            TSY_LOG("%s: Failed to get table info for %s", kUpdateComponent, table.name);
            return false;
        }
        for (const clipdb::Column& column : table.columns) {
            if (present.count(QString::fromLatin1(column.name)))
                continue;
            const QString alter = QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3")
                                      .arg(name, QString::fromLatin1(column.name),
                                           QString::fromStdString(clipdb::columnTypeText(column)));
            if (!execSql(db, alter, nullptr, nullptr)) {
                TSY_LOG("%s: Failed to alter table %s", kUpdateComponent, table.name);
                return false;
            }
            added = true;
        }
    }
    if (added) {
        for (const clipdb::Statement& index : clipdb::creationStatements())
            execSql(db, QStringLiteral("DROP INDEX ") + indexName(index.text), nullptr, nullptr);
        // Positions are numbered again by name within each mode: 1, 2, 3 ...
        execSql(db,
                QStringLiteral("UPDATE projects SET idx=(SELECT COUNT(*) FROM projects AS p WHERE "
                               "p.mode IS projects.mode AND p.name<=projects.name)"),
                nullptr, nullptr);
    }
    for (const clipdb::Statement& index : clipdb::creationStatements())
        execSql(db, QString::fromLatin1(index.text), nullptr, nullptr);
    return true;
}
