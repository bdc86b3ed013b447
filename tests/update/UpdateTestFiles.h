#pragma once

// Small files for the update's tests: whole files written and read back, and
// zip archives built in memory.

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QPair>
#include <QString>

#include "platform/db/SqlDatabase.h"
#include "platform/db/SqlQuery.h"

#include <zip.h>

#include <gtest/gtest.h>

inline void WriteTestFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

inline QByteArray ReadTestFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// A zip archive at path holding the entries (name, content) in this order.
inline void WriteTestZip(const QString &path, const QList<QPair<QByteArray, QByteArray>> &entries)
{
    int error = 0;
    zip_t *archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(archive, nullptr);
    for (const auto &[name, content] : entries) {
        zip_source_t *source = zip_source_buffer(archive, content.constData(), zip_uint64_t(content.size()), 0);
        ASSERT_NE(source, nullptr);
        ASSERT_GE(zip_file_add(archive, name.constData(), source, ZIP_FL_ENC_UTF_8), 0) << name.constData();
    }
    ASSERT_EQ(zip_close(archive), 0);
}

// The schema of a database and the rows of its table bank, as one text to
// compare before and after.
inline QString SchemaAndBanks(SqlDatabase &database)
{
    QString text;
    SqlQuery schema(database);
    schema.prepare(u"select name, sql from sqlite_master order by name"_qs);
    while (schema.next())
        text += schema.value(0).toString() + u": "_qs + schema.value(1).toString() + u'\n';
    SqlQuery rows(database);
    rows.prepare(u"select code, name from bank order by code"_qs);
    while (rows.next())
        text += rows.value(0).toString() + u',' + rows.value(1).toString() + u'\n';
    return text;
}
