// The values around the store: where a location points (files and server
// URLs, passwords kept out of messages), an entry as JSON, the key a device
// is filed under, and what an entry never keeps.
#include "store/EntryJson.h"
#include "store/RecordEntry.h"
#include "store/RecordLocation.h"
#include "support/TestMain.h"

#include <QDir>
#include <QJsonArray>
#include <QProcess>
#include <QSet>

namespace {

QSet<QString> Members(const QJsonObject &object)
{
    const QStringList keys = object.keys();
    return QSet<QString>(keys.begin(), keys.end());
}

} // namespace

class EntryValuesTest : public QObject {
    Q_OBJECT
private slots:
    void serverLocations_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("database");
        QTest::addColumn<QString>("options");
        QTest::addColumn<QString>("shown");

        QTest::newRow("user, host, port, database")
            << "postgresql://alice@db.plant.example:5433/plant" << "alice" << "" << "db.plant.example" << 5433
            << "plant" << "" << "postgresql://alice@db.plant.example:5433/plant";
        QTest::newRow("password never shown")
            << "postgres://alice:s3cr%40t@10.0.0.5/records" << "alice" << "s3cr@t" << "10.0.0.5" << 5432 << "records"
            << "" << "postgresql://alice@10.0.0.5:5432/records";
        QTest::newRow("socket folder, percent-encoded")
            << "postgresql://bob@%2Fvar%2Frun%2Fpostgresql:5432/x" << "bob" << "" << "/var/run/postgresql" << 5432
            << "x" << "" << "postgresql://bob@%2Fvar%2Frun%2Fpostgresql:5432/x";
        QTest::newRow("socket folder and port as parameters, others passed on")
            << "postgresql://bob@/x?host=/tmp/pg%20sock&port=6000&sslmode=require&connect_timeout=2" << "bob" << ""
            << "/tmp/pg sock" << 6000 << "x" << "sslmode=require;connect_timeout=2"
            << "postgresql://bob@%2Ftmp%2Fpg%20sock:6000/x";
        QTest::newRow("IPv6") << "postgresql://[::1]:5440/db" << "" << "" << "::1" << 5440 << "db" << ""
                              << "postgresql://[::1]:5440/db";
        QTest::newRow("no database: the tool's own") << "POSTGRESQL://records-host" << "" << "" << "records-host"
                                                     << 5432 << "dtutools" << ""
                                                     << "postgresql://records-host:5432/dtutools";
    }
    void serverLocations()
    {
        QFETCH(QString, text);
        RecordLocation l;
        QString error;
        QVERIFY2(RecordLocation::Parse(text, &l, &error), qPrintable(error));
        QCOMPARE(l.kind, RecordLocation::Kind::Server);
        QTEST(l.user, "user");
        QTEST(l.password, "password");
        QTEST(l.host, "host");
        QTEST(int(l.port), "port");
        QTEST(l.database, "database");
        QTEST(l.clientOptions, "options");
        QTEST(l.Shown(), "shown");
    }

    void badLocationsAreRefusedWithTheReason_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("reason");
        QTest::newRow("port too big") << "postgresql://u:pw@h:99999/d"
                                      << "端口“99999”应为1到65535的整数";
        QTest::newRow("port no number") << "postgresql://h:abc/d"
                                        << "端口“abc”应为1到65535的整数";
        QTest::newRow("port parameter zero") << "postgresql://h/d?port=0"
                                             << "端口“0”应为1到65535的整数";
        QTest::newRow("open bracket") << "postgresql://[::1/d"
                                      << "IPv6地址缺少右方括号“]”";
        QTest::newRow("semicolon in an option") << "postgresql://h/d?sslmode=a;b"
                                                << "sslmode的值中含有分号";
        QTest::newRow("nothing") << "  " << "没有给出设备档案的位置";
    }
    void badLocationsAreRefusedWithTheReason()
    {
        QFETCH(QString, text);
        RecordLocation l;
        QString error;
        QVERIFY(!RecordLocation::Parse(text, &l, &error));
        QTEST(error, "reason");
    }

    void filesAreMadeAbsolute()
    {
        RecordLocation l;
        QString error;
        QVERIFY(RecordLocation::Parse(QStringLiteral("team/records.sqlite"), &l, &error));
        QCOMPARE(l.kind, RecordLocation::Kind::File);
        QCOMPARE(l.path, QDir::currentPath() + QStringLiteral("/team/records.sqlite"));
        QVERIFY(RecordLocation::Parse(QStringLiteral("/srv/a/../postgresql.sqlite"), &l, &error));
        QCOMPARE(l.kind, RecordLocation::Kind::File);
        QCOMPARE(l.path, QStringLiteral("/srv/postgresql.sqlite"));
        QCOMPARE(l.Shown(), QStringLiteral("/srv/postgresql.sqlite"));
    }

    void entryAsJson()
    {
        RecordEntry e;
        e.id = 42;
        e.time = QDateTime(QDate(2024, 5, 1), QTime(8, 30, 0, 5), Qt::UTC);
        e.operatorName = QStringLiteral("wang");
        e.host = QStringLiteral("bench-3");
        e.program = RecordProgram::Window;
        e.target = QStringLiteral("/dev/ttyUSB0");
        e.device.number = QStringLiteral("0137");
        e.profile = {QStringLiteral("示例设备"), QStringLiteral("/p/示例设备.txt"), QString()};
        e.action = RecordAction::Write;
        e.outcome = QStringLiteral("ok");
        RecordRow row;
        row.number = QStringLiteral("0030");
        row.name = QStringLiteral("中心地址");
        row.after = {QStringLiteral("HEX:31302E302E302E39"), QStringLiteral("10.0.0.9")};
        row.result = QStringLiteral("ok");
        e.rows = {row};

        const QJsonObject json = EntryJson::Entry(e);
        // The members scripts rely on, then those added after them.
        QCOMPARE(Members(json), (QSet<QString>{"id", "time", "operator", "host", "program", "target", "device",
                                               "profile", "action", "outcome", "rows", "details", "run", "restores"}));
        QCOMPARE(json.value("id").toInteger(), 42);
        QCOMPARE(json.value("time").toString(), QStringLiteral("2024-05-01T08:30:00.005Z"));
        QCOMPARE(json.value("operator").toString(), QStringLiteral("wang"));
        QCOMPARE(json.value("program").toString(), QStringLiteral("window"));
        QCOMPARE(json.value("device").toObject(),
                 (QJsonObject{{"number", "0137"}, {"imei", QJsonValue()}, {"firmware", QJsonValue()}}));
        QCOMPARE(json.value("profile").toObject(),
                 (QJsonObject{{"title", "示例设备"}, {"path", "/p/示例设备.txt"}, {"digest", QJsonValue()}}));
        QCOMPARE(json.value("action").toString(), QStringLiteral("write"));
        QCOMPARE(json.value("outcome").toString(), QStringLiteral("ok"));
        QVERIFY(json.value("run").isNull());
        QVERIFY(json.value("restores").isNull());
        QCOMPARE(json.value("details").toObject(), QJsonObject());

        const QJsonArray rows = json.value("rows").toArray();
        QCOMPARE(rows.size(), 1);
        const QJsonObject r = rows[0].toObject();
        QCOMPARE(Members(r), (QSet<QString>{"number", "name", "before", "after", "result", "table"}));
        QCOMPARE(r.value("number").toString(), QStringLiteral("0030"));
        QCOMPARE(r.value("name").toString(), QStringLiteral("中心地址"));
        QVERIFY(r.value("before").isNull()); // not read before the write
        QCOMPARE(r.value("after").toObject(), (QJsonObject{{"raw", "HEX:31302E302E302E39"}, {"shown", "10.0.0.9"}}));
        QCOMPARE(r.value("result").toString(), QStringLiteral("ok"));
        QCOMPARE(r.value("table").toString(), QStringLiteral("main"));

        e.fleetRun = QStringLiteral("run-7");
        e.restores = 40;
        const QJsonObject rollback = EntryJson::Entry(e);
        QCOMPARE(rollback.value("run").toString(), QStringLiteral("run-7"));
        QCOMPARE(rollback.value("restores").toInteger(), 40);
    }

    void deviceKeyIsNumberThenImeiThenTarget()
    {
        RecordEntry e;
        e.target = QStringLiteral("tcp:10.0.0.7:8888");
        QCOMPARE(e.DeviceKey(), QStringLiteral("tcp:10.0.0.7:8888"));
        e.device.imei = QStringLiteral("861234567890123");
        QCOMPARE(e.DeviceKey(), QStringLiteral("861234567890123"));
        e.device.number = QStringLiteral("0137");
        QCOMPARE(e.DeviceKey(), QStringLiteral("0137"));
        e.device.imei.clear();
        QCOMPARE(e.DeviceKey(), QStringLiteral("0137"));
    }

    void passwordsAreDroppedAtAnyDepth()
    {
        const QJsonObject details{
            {"password", "480917"},
            {"TcpPassword", "1"},
            {"written", 3},
            {"channel", QJsonObject{{"newPassword", "2"}, {"port", 8888}}},
            {"devices", QJsonArray{QJsonObject{{"password", "3"}, {"target", "COM1"}}, 7}},
        };
        QCOMPARE(RecordEntries::WithoutPasswords(details),
                 (QJsonObject{{"written", 3},
                              {"channel", QJsonObject{{"port", 8888}}},
                              {"devices", QJsonArray{QJsonObject{{"target", "COM1"}}, 7}}}));
    }

    void anEntryBegunNowByThisUser()
    {
        QProcess id;
        id.start(QStringLiteral("id"), {QStringLiteral("-un")});
        QVERIFY(id.waitForFinished(10000));
        const QString login = QString::fromLocal8Bit(id.readAllStandardOutput()).trimmed();

        const QDateTime before = QDateTime::currentDateTimeUtc();
        const RecordEntry e = RecordEntries::Begin(RecordProgram::Dtucfg, RecordAction::Identify);
        QCOMPARE(e.operatorName, login);
        QCOMPARE(e.program, QStringLiteral("dtucfg"));
        QCOMPARE(e.action, QStringLiteral("identify"));
        QVERIFY(!e.host.isEmpty());
        QCOMPARE(e.time.timeSpec(), Qt::UTC);
        QVERIFY(e.time >= before && e.time <= QDateTime::currentDateTimeUtc());
        QVERIFY(e.id == 0 && e.rows.isEmpty());
        // Kept to the millisecond, in text that sorts as time does.
        QCOMPARE(RecordEntries::TimeText(QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59, 999), Qt::UTC)),
                 QStringLiteral("2024-12-31T23:59:59.999Z"));
        // A time of Beijing is kept as UTC.
        QCOMPARE(RecordEntries::TimeText(QDateTime(QDate(2024, 5, 1), QTime(16, 30), Qt::OffsetFromUTC, 8 * 3600)),
                 QStringLiteral("2024-05-01T08:30:00.000Z"));
        QCOMPARE(RecordEntries::TimeFromText(QStringLiteral("2024-12-31T23:59:59.999Z")),
                 QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59, 999), Qt::UTC));
    }
};

DTU_TEST_GUILESS(EntryValuesTest)

#include "tst_entry_values.moc"
