#pragma once

#include "data/safety/DatabaseBackups.h"

#include <QDialog>
#include <QList>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class QTableWidget;

// The backups of cheque.db, newest first, opened from the main window: a
// backup taken now, and a restore from the chosen one. Restoring closes the
// working windows first (their close queries may refuse, and then nothing
// happens), puts the backup in the place of cheque.db through the data
// module, keeping the replaced database as a backup, and opens it.
class BackupsWindow : public QDialog
{
    Q_OBJECT

public:
    using CloseWorkingWindows = std::function<bool()>;
    explicit BackupsWindow(CloseWorkingWindows closeWorkingWindows, QWidget *parent = nullptr);

    // Lists the folder again.
    void LoadBackups();

    QLabel *lblFolder;
    QTableWidget *grdBackups;
    QPushButton *btnBackup;
    QPushButton *btnRestore;
    QPushButton *btnClose;

public slots:
    void btnBackupClick();
    void btnRestoreClick();

private:
    // The chosen row's backup, if a row is chosen.
    std::optional<BackupFile> selectedBackup() const;

    CloseWorkingWindows m_closeWorkingWindows;
    // The rows of the list, in its order.
    QList<BackupFile> m_backups;
};

// Opens the window modally over `parent`.
void ShowBackupsWindow(QWidget *parent, BackupsWindow::CloseWorkingWindows closeWorkingWindows);
