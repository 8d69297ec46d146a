/*
 * Keeps an SQLite table that leads from a frame number to an absolute frame number and an IRIG
 * time. An instance opened for writing starts with a new file and fills it through insert();
 * select() looks up one frame in either mode. Both return false until open() has succeeded. One
 * process-wide lock covers all instances and also guards the set of files being written, which
 * keeps two instances from writing the same file.
 */
#include "library/FrameToIrigDB.h"

#include "base/TessarayCritSec.h"
#include "base/TessarayDbg.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <atomic>
#include <filesystem>
#include <mutex>
#include <set>
#include <system_error>

namespace {

// Taken by every operation of every instance.
TessarayCritSec& processLock()
{
    static TessarayCritSec lock;
    return lock;
}

// The files open in write mode in this process, as absolute paths; guarded by processLock().
std::set<std::string>& filesBeingWritten()
{
    static std::set<std::string> files;
    return files;
}

// Brings different spellings of a path to one key, so /rec/a/../x.db and /rec/x.db count as the
// same file. The weak form also accepts a file that does not exist yet.
std::string absolute(const std::string& path)
{
    std::error_code ignored;
    return std::filesystem::weakly_canonical(path, ignored).string();
}

// One name per instance: two instances of one thread never replace each other's connection.
QString newConnectionName()
{
    static std::atomic<unsigned> counter{0};
    return QStringLiteral("FrameToIrigDB-%1").arg(counter++);
}

// The returned bytes live until the end of the full expression, so constData() may be used
// directly inside a log call but must not be kept.
QByteArray errorText(const QSqlError& error) { return error.text().toLocal8Bit(); }

class FrameToIrigDBImpl final : public FrameToIrigDB {
public:
    ~FrameToIrigDBImpl() override { close(); }

    bool open(const std::string& path, Mode mode) override
    {
        std::lock_guard guard(processLock());
        // Must come before m_path and m_mode change: closeLocked() needs the old values to take
        // the previous file out of the set.
        closeLocked();
        m_path = path;
        m_mode = mode;
        const char* const name = path.c_str();
        std::error_code ignored;
        const bool exists = std::filesystem::exists(path, ignored);
        // SQLite would create a missing file on opening, and a reader would then see an empty
        // database instead of a failure.
        if (mode == kRead && !exists) {
            TSY_LOG("DB[%s]: In read mode - DB file does not exist", name);
            return false;
        }
        // Tested before the deletion below, which would otherwise remove the file under the
        // instance that is writing it.
        if (mode == kWrite && filesBeingWritten().count(absolute(path))) {
            TSY_LOG("DB[%s]: In write mode - DB file is being written by another recording", name);
            return false;
        }
        if (mode == kWrite && exists) {
            TSY_LOG("DB[%s]: In write mode - DB file exists already, deleting...", name);
            if (!std::filesystem::remove(path, ignored)) {
                TSY_LOG("DB[%s]: Failed to delete. Exiting!", name);
                return false;
            }
        }
        m_connection = newConnectionName();
        // The failure is only noted inside the block and handled after it, because Qt wants no
        // QSqlDatabase or QSqlQuery object of a connection left when closeLocked() removes it.
        QString failure;
        const char* failureLine = nullptr;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
            db.setDatabaseName(QString::fromStdString(path));
            if (!db.open()) {
                failureLine = "DB[%s]: Cannot open DB (%s)";
                failure = db.lastError().text();
            } else if (mode == kWrite) {
                QSqlQuery query(db);
                // Inserts then do not wait for the disk, at the price that a power loss can damage
                // the file. The result is not checked, as the table works without this setting
                // too.
                query.exec(QStringLiteral("PRAGMA synchronous=OFF"));
                if (!query.exec(QStringLiteral(
                        "CREATE TABLE IF NOT EXISTS frame_to_irig (frame INTEGER PRIMARY KEY,tc_abs_frame INTEGER,"
                        "year INTEGER,day_in_year INTEGER,hours INTEGER,minutes INTEGER,seconds INTEGER,"
                        "milliseconds INTEGER)"))) {
                    failureLine = "DB[%s]: Cannot create table (%s)";
                    failure = query.lastError().text();
                } else if (!query.exec(QStringLiteral(
                               "CREATE UNIQUE INDEX IF NOT EXISTS frame_index ON frame_to_irig (frame)"))) {
                    failureLine = "DB[%s]: Cannot create frame index (%s)";
                    failure = query.lastError().text();
                }
            }
        }
        if (failureLine) {
            TSY_LOG(failureLine, name, failure.toLocal8Bit().constData());
            closeLocked();
            return false;
        }
        // Entered only once the table and index exist, so a failed open leaves no entry behind.
        if (mode == kWrite)
            filesBeingWritten().insert(absolute(path));
        return true;
    }

    void close() override
    {
        std::lock_guard guard(processLock());
        closeLocked();
    }

    bool insert(uint32_t frame, uint32_t absoluteFrame, const TessarayTimecode& irig) override
    {
        std::lock_guard guard(processLock());
        // Refuses a reader, a closed instance and a time that is not IRIG. A second row for the
        // same frame fails later, in exec(), on the primary key.
        if (m_mode != kWrite || m_connection.isEmpty() || !irig.isIrig())
            return false;
        // The false keeps Qt from reopening a closed connection. Qt also ties a connection to the
        // thread that made it, which the lock does not change: open, use and close an instance on
        // one thread.
        QSqlQuery query(QSqlDatabase::database(m_connection, false));
        query.prepare(QStringLiteral("INSERT INTO frame_to_irig VALUES (?,?,?,?,?,?,?,?)"));
        // The INSERT names no columns, so this order must match the CREATE TABLE. The frame
        // numbers are widened because a value such as 4294967295 does not fit in an int.
        const QVariantList values{qlonglong(frame), qlonglong(absoluteFrame), irig.year, irig.dayOfYear,
                                  irig.hours,       irig.minutes,             irig.seconds, irig.milliseconds};
        for (int i = 0; i < values.size(); ++i)
            query.bindValue(i, values[i]);
        if (!query.exec()) {
            TSY_LOG("DB[%s]: DB insert failed (%s)", m_path.c_str(), errorText(query.lastError()).constData());
            return false;
        }
        return true;
    }

    // False means either no row for the frame or a failed query; only the latter is logged. Both
    // outputs are then left untouched.
    bool select(uint32_t frame, uint32_t& absoluteFrame, TessarayTimecode& irig) override
    {
        std::lock_guard guard(processLock());
        if (m_connection.isEmpty())
            return false;
        QSqlQuery query(QSqlDatabase::database(m_connection, false));
        query.prepare(QStringLiteral("SELECT tc_abs_frame,year,day_in_year,hours,minutes,seconds,milliseconds "
                                     "FROM frame_to_irig WHERE frame=?"));
        query.bindValue(0, qlonglong(frame));
        if (!query.exec()) {
            TSY_LOG("DB[%s]: DB select failed (%s)", m_path.c_str(), errorText(query.lastError()).constData());
            return false;
        }
        if (!query.next())
            return false;
        // Read as 64 bits, since toInt() would fail for values above 2147483647.
        absoluteFrame = uint32_t(query.value(0).toLongLong());
        irig.setIrigDateTime(query.value(1).toInt(), query.value(2).toInt(), query.value(3).toInt(),
                             query.value(4).toInt(), query.value(5).toInt(), query.value(6).toInt());
        return true;
    }

private:
    // The caller holds processLock().
    void closeLocked()
    {
        // This also protects other writers. If one instance writes x.db and a second is refused
        // for it, the second already has that path and write mode, but no connection; going on
        // would erase the first one's entry.
        if (m_connection.isEmpty())
            return;
        // The temporary handle is gone at the end of this statement, before the connection is
        // removed.
        QSqlDatabase::database(m_connection, false).close();
        QSqlDatabase::removeDatabase(m_connection);
        m_connection.clear();
        if (m_mode == kWrite)
            filesBeingWritten().erase(absolute(m_path));
    }

    std::string m_path;
    QString m_connection; // empty while closed
    // Has no meaning while m_connection is empty.
    Mode m_mode = kWrite;
};

} // namespace

std::unique_ptr<FrameToIrigDB> FrameToIrigDB::create()
{
    return std::make_unique<FrameToIrigDBImpl>();
}
