// Builds the delivered cheque.db from the schema and rows in this folder: the
// statements travel in code page 1256, so every text lands in the file as the
// program itself would write it. Adds the user admin with the digest of the
// initial password, that password as the setting the first-run notice shows,
// and the organisation's logo, drawn here.

#include "data/safety/SchemaUpgrade.h"
#include "platform/db/Cp1256Codec.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/SqlDatabase.h"
#include "platform/db/SqlQuery.h"
#include "users/PasswordDigest.h"

#include <QBuffer>
#include <QCommandLineParser>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <sqlite3.h>

#include <cstdio>

namespace {

// Throws DatabaseError when the file cannot be opened; main catches it and exits with status 1.
QString readUtf8(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw DatabaseError(QStringLiteral("cannot read %1").arg(path));
    return QString::fromUtf8(file.readAll());
}

// A small cheque-and-pen emblem in the program's blues.
QByteArray drawLogo()
{
    // The white fill gives the corners outside the rounded cheque a set colour, since the JPEG
    // keeps no transparency.
    QImage image(160, 120, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);

    QLinearGradient paper(0, 20, 0, 100);
    paper.setColorAt(0, QColor(193, 224, 255));
    paper.setColorAt(1, QColor(77, 150, 240));
    QPainterPath cheque;
    cheque.addRoundedRect(QRectF(12, 26, 136, 68), 8, 8);
    painter.fillPath(cheque, paper);
    painter.setPen(QPen(QColor(0, 89, 179), 3));
    painter.drawPath(cheque);

    painter.setPen(QPen(QColor(0, 89, 179), 2));
    // Three writing lines at y 48, 62 and 76; the last ends at x 80, which leaves room for the
    // pen.
    for (int y : {48, 62, 76})
        painter.drawLine(QPointF(28, y), QPointF(y == 76 ? 80 : 132, y));

    // The pen, signing.
    painter.save();
    // The pen is drawn around the origin, so translating and then rotating places it at (112, 78),
    // tilted 35 degrees counter-clockwise. The save and restore around this keep that transform
    // from later drawing.
    painter.translate(112, 78);
    painter.rotate(-35);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 128));
    painter.drawRoundedRect(QRectF(-4, -40, 8, 36), 3, 3);
    QPolygonF nib;
    nib << QPointF(-4, -4) << QPointF(4, -4) << QPointF(0, 6);
    painter.setBrush(QColor(0, 89, 179));
    painter.drawPolygon(nib);
    painter.restore();
    painter.end();

    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    // Quality 90; save fails when Qt has no JPEG image plugin.
    if (!image.save(&buffer, "JPEG", 90))
        throw DatabaseError(u"the JPEG writer of Qt is missing"_qs);
    return jpeg;
}

void build(const QString &schemaPath, const QString &rowsPath, const QString &adminPassword, const QString &out,
           int schemaStep)
{
    // The database is built under a side name and renamed onto out only when complete, so a failed
    // build leaves an existing out untouched. A leftover side file from an earlier run is removed
    // first.
    const QString building = out + u".building"_qs;
    QFile::remove(building);
    sqlite3 *created = nullptr;
    // The raw SQLite handle only creates the empty file and is closed at once; SqlDatabase then
    // opens that file itself.
    if (sqlite3_open_v2(QFile::encodeName(building).constData(), &created,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
        throw DatabaseError(QStringLiteral("cannot create %1").arg(building));
    sqlite3_close(created);

    {
        // The database lives in this block, so it goes out of scope before the file is renamed.
        SqlDatabase database;
        database.open(building);
        // The schema, the rows, the admin user, the setting and the logo go into a single
        // transaction, which is committed only after every step has run.
        SqlTransaction transaction(database);
        database.execute(readUtf8(schemaPath));
        database.execute(readUtf8(rowsPath));

        SqlQuery query(database);
        query.prepare(u"insert into users (userid, pass) values ('admin', :pass)"_qs);
        // The users table keeps only the digest; the plain password is stored separately as the
        // admin_init_pass setting.
        query.bindValue(u":pass"_qs, PasswordDigest(adminPassword));
        query.exec();

        query.prepare(u"insert into parameter (var_name, var_value) values ('admin_init_pass', :value)"_qs);
        query.bindValue(u":value"_qs, adminPassword);
        query.exec();

        // This needs the row with org_id 1 from the rows file; without it the update changes
        // nothing.
        query.prepare(u"update organization set logo = :logo where org_id = 1"_qs);
        query.bindValue(u":logo"_qs, drawLogo());
        query.exec();
        transaction.commit();
        // The delivered database is at the program's newest schema step; the
        // tests of the upgrade build older ones.
        UpgradeSchema(database, schemaStep);
        // VACUUM runs after the commit because SQLite refuses it inside a transaction.
        database.execute(u"vacuum"_qs);
    }

    // QFile::rename does not replace an existing file, so the old out is removed first.
    QFile::remove(out);
    if (!QFile::rename(building, out))
        throw DatabaseError(QStringLiteral("cannot move %1 to %2").arg(building, out));
}

} // namespace

int main(int argc, char *argv[])
{
    // The offscreen platform lets QGuiApplication start without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(u"Builds the delivered cheque.db"_qs);
    parser.addHelpOption();
    parser.addOption({u"schema"_qs, u"schema statements (UTF-8)"_qs, u"file"_qs});
    parser.addOption({u"rows"_qs, u"configuration rows (UTF-8)"_qs, u"file"_qs});
    parser.addOption({u"admin-password"_qs, u"initial password of the user admin"_qs, u"text"_qs});
    parser.addOption({u"out"_qs, u"the database to write"_qs, u"file"_qs});
    parser.addOption({u"schema-step"_qs, u"the program's schema step to build at (default: the newest)"_qs,
                      u"number"_qs});
    parser.process(app);
    // A missing required option exits with status 2, kept apart from status 1, which is used for a
    // failed build.
    for (const char16_t *option : {u"schema", u"rows", u"admin-password", u"out"}) {
        if (!parser.isSet(QString::fromUtf16(option))) {
            std::fprintf(stderr, "make-cheque-db: --%s is required\n", QString::fromUtf16(option).toUtf8().constData());
            return 2;
        }
    }
    bool stepRead = true;
    // A value such as "abc" makes toInt clear stepRead, so the check below rejects it; without the
    // option, the newest step is used.
    const int schemaStep =
        parser.isSet(u"schema-step"_qs) ? parser.value(u"schema-step"_qs).toInt(&stepRead) : NewestSchemaStep();
    if (!stepRead || schemaStep < 0 || schemaStep > NewestSchemaStep()) {
        std::fprintf(stderr, "make-cheque-db: --schema-step must be 0 to %d\n", NewestSchemaStep());
        return 2;
    }
    try {
        build(parser.value(u"schema"_qs), parser.value(u"rows"_qs), parser.value(u"admin-password"_qs),
              parser.value(u"out"_qs), schemaStep);
    } catch (const DatabaseError &error) {
        std::fprintf(stderr, "make-cheque-db: %s\n", error.message().toUtf8().constData());
        return 1;
    } catch (const EncodingError &error) {
        std::fprintf(stderr, "make-cheque-db: %s\n", error.message().toUtf8().constData());
        return 1;
    }
    return 0;
}
