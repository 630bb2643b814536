// Kelmora: folders as the user sees them and the system takes them.
#pragma once

#include <QString>

// `folder` (in Qt's form or the system's) in the system's form with its
// separators, cleaned; a root ends in its separator ("/", "C:\"), no other folder does.
QString nativefolder(const QString& folder);

// Why `folder` cannot be listed, in the system's words; empty when it can.
QString whyunreadable(const QString& folder);
