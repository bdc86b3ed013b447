#pragma once

#include "ReportTemplate.h"

#include <QByteArray>
#include <QSet>
#include <QString>
#include <QXmlStreamReader>

// Reads a template file of our XML format (described in
// docs/template-format.md). The format is strict: an unknown element or attribute,
// a value that does not read, a missing or repeated name, a document type
// declaration (and with it any entity beyond XML's own) and a file larger than
// kMaxTemplateBytes all fail with a ReportError naming the file (and the line),
// so that a mistyped template is found when it is loaded, not on paper.
class ReportTemplateReader
{
public:
    // The largest template read, in bytes (1 MiB); a larger one is refused.
    static constexpr qsizetype kMaxTemplateBytes = 1024 * 1024;

    static ReportTemplate readFile(const QString &path);
    static ReportTemplate read(const QByteArray &xml, const QString &sourceName);

private:
    ReportTemplateReader(const QByteArray &xml, const QString &sourceName);

    ReportTemplate readReport();
    void readPage(ReportTemplate &report);
    void readBand(ReportPage &page);
    void readTextBox(ReportBand &band);
    void readPictureBox(ReportBand &band);

    template <typename Box>
    bool readGeometry(Box &box, QStringView attribute, const QString &value);
    QString readName(const QString &value);
    double readNumber(QStringView attribute, const QString &value, double minimum);
    bool readBool(QStringView attribute, const QString &value);
    QColor readColor(QStringView attribute, const QString &value);
    int readFrameSides(QStringView attribute, const QString &value);
    template <typename Enum, std::size_t N>
    Enum readChoice(QStringView attribute, const QString &value, const std::pair<QStringView, Enum> (&choices)[N]);

    void expectNoChildren();
    [[noreturn]] void fail(const QString &problem) const;
    [[noreturn]] void failValue(QStringView attribute, const QString &value) const;
    [[noreturn]] void failUnknownAttribute(QStringView attribute) const;

    QXmlStreamReader m_xml;
    QString m_sourceName;
    QSet<QString> m_names;
};
