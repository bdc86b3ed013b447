#pragma once

#include "ChmArchive.h"

#include <QTextBrowser>

// The help viewer of the help tab: shows the pages of the compiled help file,
// read in-process, with their links and pictures resolved inside the file.
// Links to web addresses open in the desktop's browser.
class THelpBrowser : public QTextBrowser
{
    Q_OBJECT

public:
    explicit THelpBrowser(QWidget *parent = nullptr);

    // Opens the help file. When it cannot be read the viewer shows a Persian
    // message saying so, and false is returned.
    bool openHelpFile(const QString &path);
    bool isHelpFileOpen() const { return m_archive.isOpen(); }

    // Shows a page of the help file ("bank.htm"); an empty name shows the
    // first page. A page the file does not hold gives a message in its place.
    void showPage(const QString &page);
    // The page shown, as a path inside the help file ("/bank.htm").
    QString currentPage() const;

    QVariant loadResource(int type, const QUrl &name) override;

    static constexpr auto DefaultPage = "index.htm";

private:
    void followLink(const QUrl &link);
    void showMessage(const QString &message);

    TChmArchive m_archive;
    bool m_showingMessage = false;
};
