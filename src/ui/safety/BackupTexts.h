#pragma once

#include <QString>

struct BackupFile;

// A backup as the user reads it: its date yyyy/mm/dd and time, and why it was
// taken, e.g. "1405/09/24 ساعت 08:30:15 (شروع برنامه)".
QString DescribeBackup(const BackupFile &backup);
