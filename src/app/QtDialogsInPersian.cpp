/*
 * Installs two things on the running application, each at most once: Qt's Persian translator,
 * loaded from Qt's translations folder, and an application-wide event filter that turns a file or
 * print dialog's path boxes left to right as the dialog shows. Each function keeps its object in a
 * function-local static, so a second call does nothing. Both objects are children of qApp, so a
 * QApplication must already exist.
 */
#include "QtDialogsInPersian.h"

#include <QAbstractPrintDialog>
#include <QApplication>
#include <QEvent>
#include <QFileDialog>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <memory>

namespace {

// The boxes of Qt's dialogs that hold a path, by their object names in Qt's
// own forms: the file dialog's folder and file name, the print dialog's
// output file.
constexpr const char *PathBoxNames[] = {"lookInCombo", "fileNameEdit", "filename"};

class PathBoxesLeftToRight : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Acts only on the dialog's own Show event, and only for a QFileDialog or print dialog;
        // every other object and event passes through untouched.
        if (event->type() == QEvent::Show
            && (qobject_cast<QFileDialog *>(watched) || qobject_cast<QAbstractPrintDialog *>(watched))) {
            for (const char *name : PathBoxNames) {
                for (QWidget *box : watched->findChildren<QWidget *>(QString::fromLatin1(name)))
                    box->setLayoutDirection(Qt::LeftToRight);
            }
        }
        // Never consumes the event, so the dialog still shows as usual.
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

bool InstallQtPersianTranslations()
{
    static QTranslator *translator = nullptr;
    // A failed load leaves this null, so a later call tries again.
    if (translator)
        return true;
    // The unique_ptr frees the translator when loading fails; release hands it to qApp only on
    // success.
    auto loaded = std::make_unique<QTranslator>(qApp);
    if (!loaded->load(QLocale(QLocale::Persian, QLocale::Iran), u"qt"_qs, u"_"_qs,
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    translator = loaded.release();
    QCoreApplication::installTranslator(translator);
    return true;
}

void KeepFilePathsLeftToRight()
{
    static PathBoxesLeftToRight *filter = nullptr;
    if (filter)
        return;
    filter = new PathBoxesLeftToRight(qApp);
    qApp->installEventFilter(filter);
}
