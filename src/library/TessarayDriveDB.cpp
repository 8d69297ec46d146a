#include "library/TessarayDriveDB.h"

#include "base/TessarayDbg.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>

#include <atomic>

namespace {

// Every connection is registered with Qt under a name of its own, so two connections (one per
// thread) never share one.
QString newConnectionName()
{
    static std::atomic<unsigned> counter{0};
    return QStringLiteral("TessarayDriveDB-%1").arg(counter++);
}

class SqliteDriveDB final : public TessarayDriveDB {
public:
    ~SqliteDriveDB() override { close(); }

    bool open(const std::string& path) override
    {
        close();
        const QString name = newConnectionName();
        QString failure;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(QString::fromStdString(path));
            // SQLite reads the file lazily: a first query tells a database from any other file.
            if (!db.open())
                failure = db.lastError().text();
            else if (QSqlQuery query(db); !query.exec(QStringLiteral("PRAGMA schema_version")))
                failure = query.lastError().text();
            if (!failure.isEmpty())
                db.close();
        }
        if (!failure.isEmpty()) {
            QSqlDatabase::removeDatabase(name);
            TSY_LOG("Clip database %s cannot be opened: %s", path.c_str(), failure.toUtf8().constData());
            return false;
        }
        m_connection = name;
        return true;
    }

    void close() override
    {
        if (m_connection.isEmpty())
            return;
        QSqlDatabase::database(m_connection, false).close();
        QSqlDatabase::removeDatabase(m_connection);
        m_connection.clear();
    }

    bool isOpen() const override { return !m_connection.isEmpty(); }

    void getThumbnail(TYDbThumbnailInfo& info) override { info.image = QImage(); }

private:
    QString m_connection; // empty while closed
};

} // namespace

std::unique_ptr<TessarayDriveDB> createDriveDB()
{
    return std::make_unique<SqliteDriveDB>();
}
