#pragma once

#include <QDialog>

#include <functional>

class QLabel;
class QPushButton;
class QTableWidget;
struct BackupFile;

// The backups of cheque.db, newest first, opened from the main window: a
// backup taken now, and a restore from the chosen one. Restoring closes the
// working windows first (their close queries may refuse, and then nothing
// happens), puts the backup in the place of cheque.db through the data
// module, keeping the replaced database as a backup, and opens it.
class TfrmBackups : public QDialog
{
    Q_OBJECT

public:
    using CloseWorkingWindows = std::function<bool()>;
    explicit TfrmBackups(CloseWorkingWindows closeWorkingWindows, QWidget *parent = nullptr);

    // Lists the folder again.
    void LoadBackups();
    // The chosen backup's path; empty when none is chosen.
    QString selectedPath() const;

    QLabel *lblFolder;
    QTableWidget *grdBackups;
    QPushButton *btnBackup;
    QPushButton *btnRestore;
    QPushButton *btnClose;

public slots:
    void btnBackupClick();
    void btnRestoreClick();

private:
    CloseWorkingWindows m_closeWorkingWindows;
};

// Opens the window modally over `parent`.
void ShowBackupsWindow(QWidget *parent, TfrmBackups::CloseWorkingWindows closeWorkingWindows);
